/*
 * Creates the three analog views of a pad and publishes them by name. The two state views are of
 * the same class and differ only in the press state they are given.
 */
#include "voruda/input/gamepad/lists/VorGamepadAnalogList.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogStateList.h"
#include "voruda/input/gamepad/lists/VorGamepadAnalogValueList.h"

namespace voruda::input::gamepad::lists {

// The views are made here and not with the object, so this has to run before they are used. A
// second call replaces all three.
void VorGamepadAnalogList::construct(const runtime::Ref<VorGamepad>& gamepad) {
    value = runtime::make<VorGamepadAnalogValueList>(gamepad);
    // An axis beyond the dead zone counts as a held button, so its just-pressed step is the moment
    // the stick starts to move.
    justMoved = runtime::make<VorGamepadAnalogStateList>(VorInputState::JUST_PRESSED, gamepad);
    justReleased = runtime::make<VorGamepadAnalogStateList>(VorInputState::JUST_RELEASED, gamepad);
}

runtime::ClassInfo& VorGamepadAnalogList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.lists.VorGamepadAnalogList", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorGamepadAnalogList>(i)
            .field("value", &VorGamepadAnalogList::value)
            .field("justMoved", &VorGamepadAnalogList::justMoved)
            .field("justReleased", &VorGamepadAnalogList::justReleased)
            .constructor<runtime::Ref<VorGamepad>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::lists
