#pragma once

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepad;
}

namespace voruda::input::gamepad::lists {

// A pad's stick, trigger and pointer values, read on demand (sticks follow the pad's dead-zone
// mode). It refers to its pad weakly; without a pad it answers 0.
class VorGamepadAnalogValueList : public runtime::Object {
    RUNTIME_CLASS(VorGamepadAnalogValueList)

public:
    void construct(const runtime::Ref<VorGamepad>& gamepad);

    double get_LEFT_STICK_X();
    double get_LEFT_STICK_Y();
    double get_RIGHT_STICK_X();
    double get_RIGHT_STICK_Y();
    double get_LEFT_TRIGGER();
    double get_RIGHT_TRIGGER();
    // Read whether or not the model reports a pointer.
    double get_POINTER_X();
    double get_POINTER_Y();
    double getAxis(int32_t id);
    double getXAxis(int32_t stickID);
    double getYAxis(int32_t stickID);

    runtime::WeakRef<VorGamepad> gamepad;
};

}  // namespace voruda::input::gamepad::lists
