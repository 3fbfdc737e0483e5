/*
 * Serves the pointer position through the shared optional axis lookup, with each getter supplying
 * only its logical axis id.
 */
#include "voruda/input/gamepad/lists/VorGamepadPointerValueList.h"

#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::lists {

// The base receives the address of the flag, not its value, because no pad or mapping is passed in
// here; the flag can only be read once there is a mapping to apply it to.
VorGamepadPointerValueList::VorGamepadPointerValueList()
    : OptionalAxisValueList(&mappings::VorGamepadMapping::supportsPointer) {}

double VorGamepadPointerValueList::get_X() {
    return getAxis(VorGamepadInputID::POINTER_X);
}
double VorGamepadPointerValueList::get_Y() {
    return getAxis(VorGamepadInputID::POINTER_Y);
}

runtime::ClassInfo& VorGamepadPointerValueList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        using L = VorGamepadPointerValueList;
        runtime::ClassInfo i("voruda.input.gamepad.lists.VorGamepadPointerValueList",
                             &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<L>(i).property("X", &L::get_X).property("Y", &L::get_Y);
        addSharedMembers<L>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::lists
