/*
 * Sets up a button for one raw id and describes it to reflection on top of VorInput's class info,
 * adding the number field and the one-argument constructor.
 */
#include "voruda/input/gamepad/VorGamepadButton.h"

#include "runtime/ClassBuilder.h"

namespace voruda::input::gamepad {

void VorGamepadButton::construct(int32_t rawID) {
    value = 0;
    VorInput::construct(rawID);
}

runtime::ClassInfo& VorGamepadButton::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.VorGamepadButton", &VorInput::staticClassInfo());
        runtime::ClassBuilder<VorGamepadButton>(i).field("value", &VorGamepadButton::value).constructor<int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad
