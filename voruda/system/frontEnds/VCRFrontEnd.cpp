/*
 * Flips the paused flag and keeps the platform cursor in step with it, and registers the class
 * with its two flags for access by name. Neither method touches stepRequested; it is only stored
 * here for others to set and read.
 */
#include "voruda/system/frontEnds/VCRFrontEnd.h"

#include "platform/ui/Mouse.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/input/mouse/VorMouse.h"

namespace voruda::system::frontEnds {

void VCRFrontEnd::pause() {
    if (paused) return;
    if (VorG::mouse && !VorG::mouse->useSystemCursor) platform::ui::Mouse::show();
    paused = true;
}

void VCRFrontEnd::resume() {
    if (!paused) return;
    // The setting is read afresh, so a useSystemCursor switched on during the pause keeps the
    // cursor visible.
    if (VorG::mouse && !VorG::mouse->useSystemCursor) platform::ui::Mouse::hide();
    paused = false;
}

runtime::ClassInfo& VCRFrontEnd::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.VCRFrontEnd",
                             &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VCRFrontEnd>(i)
            .field("paused", &VCRFrontEnd::paused)
            .field("stepRequested", &VCRFrontEnd::stepRequested)
            .method("pause", &VCRFrontEnd::pause)
            .method("resume", &VCRFrontEnd::resume)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
