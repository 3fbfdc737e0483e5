#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepad;
}

namespace voruda::input::gamepad::lists {

class VorGamepadAnalogValueList;
class VorGamepadAnalogStateList;

// A pad's analog views: the values, and the sticks' just-moved and just-released states.
class VorGamepadAnalogList : public runtime::Object {
    RUNTIME_CLASS(VorGamepadAnalogList)

public:
    void construct(const runtime::Ref<VorGamepad>& gamepad);

    runtime::Ref<VorGamepadAnalogValueList> value;
    runtime::Ref<VorGamepadAnalogStateList> justMoved;
    runtime::Ref<VorGamepadAnalogStateList> justReleased;
};

}  // namespace voruda::input::gamepad::lists
