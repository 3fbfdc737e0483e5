/*
 * Lets the base mouse run its normal update, then puts the global screen position back when the
 * flag says it is not to follow the pointer.
 */
#include "voruda/addons/ui/VorUIMouse.h"

#include "platform/display/Sprite.h"
#include "runtime/ClassBuilder.h"

namespace voruda::addons::ui {

void VorUIMouse::construct(const runtime::Ref<platform::display::Sprite>& cursorContainer) {
    updateGlobalScreenPosition = true;
    VorMouse::construct(cursorContainer);
}

void VorUIMouse::update() {
    // Both coordinates are read before the base update, which may overwrite them; read afterwards,
    // there would be nothing left to restore.
    int32_t keptX = _globalScreenX;
    int32_t keptY = _globalScreenY;
    VorMouse::update();
    if (!updateGlobalScreenPosition) {
        _globalScreenX = keptX;
        _globalScreenY = keptY;
    }
}

runtime::ClassInfo& VorUIMouse::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIMouse", &VorMouse::staticClassInfo());
        runtime::ClassBuilder<VorUIMouse>(i)
            .field("updateGlobalScreenPosition", &VorUIMouse::updateGlobalScreenPosition)
            .constructor<runtime::Ref<platform::display::Sprite>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
