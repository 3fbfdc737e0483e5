/*
 * Serves the two tilt readings through the axis lookup shared with the other optional lists. The
 * constructor hands the base the mapping flag that decides whether a reading counts, and each
 * getter only names its axis.
 */
#include "voruda/input/gamepad/lists/VorGamepadMotionValueList.h"

#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::lists {

VorGamepadMotionValueList::VorGamepadMotionValueList()
    : OptionalAxisValueList(&mappings::VorGamepadMapping::supportsMotion) {}

double VorGamepadMotionValueList::get_TILT_PITCH() {
    return getAxis(VorGamepadInputID::TILT_PITCH);
}
double VorGamepadMotionValueList::get_TILT_ROLL() {
    return getAxis(VorGamepadInputID::TILT_ROLL);
}

runtime::ClassInfo& VorGamepadMotionValueList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        using L = VorGamepadMotionValueList;
        // The runtime parent is Object, not the C++ base OptionalAxisValueList, so
        // addSharedMembers registers the shared members on this class itself.
        runtime::ClassInfo i("voruda.input.gamepad.lists.VorGamepadMotionValueList",
                             &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<L>(i)
            .property("TILT_PITCH", &L::get_TILT_PITCH)
            .property("TILT_ROLL", &L::get_TILT_ROLL);
        addSharedMembers<L>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::lists
