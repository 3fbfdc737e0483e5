/*
 * Gives the pop-up its construction, its run-time class record and one call that puts the layout,
 * its members and the cursor's finger on the same scroll factor.
 */
#include "voruda/addons/ui/VorUISubState.h"

#include "runtime/ClassBuilder.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/math/VorPoint.h"

namespace voruda::addons::ui {

void VorUISubState::construct(util::VorColor bgColor) { VorSubState::construct(bgColor); }

void VorUISubState::forceScrollFactor(double x, double y) {
    // Without a layout nothing changes, the cursor's finger included.
    if (!_ui) return;
    _ui->setScrollFactor(x, y);
    if (_ui->scrollFactor) _ui->scrollFactor->set(x, y);
    // The finger is drawn, and follows the pointer, in the space of the widgets it points at.
    if (auto finger = cursor) {
        if (finger->scrollFactor) finger->scrollFactor->set(x, y);
        // Visibility is read before the finger is placed again and written back afterwards, so the
        // move cannot change whether it shows.
        const bool shown = finger->visible;
        finger->set_location(finger->location);
        finger->set_visible(shown);
    }
}

runtime::ClassInfo& VorUISubState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUISubState", &VorSubState::staticClassInfo());
        registerMembers(i);
        runtime::ClassBuilder<VorUISubState>(i)
            .method("forceScrollFactor", &VorUISubState::forceScrollFactor)
            .constructor<int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
