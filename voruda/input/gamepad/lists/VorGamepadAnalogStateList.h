#pragma once

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepad;
}

namespace voruda::input::gamepad::lists {

// Whether a pad's stick axes are in one press state, read from the axis buttons that the pad's
// update holds while an axis is beyond the dead zone. It refers to its pad weakly; without a pad
// (or a stick) it answers false.
class VorGamepadAnalogStateList : public runtime::Object {
    RUNTIME_CLASS(VorGamepadAnalogStateList)

public:
    void construct(int32_t status, const runtime::Ref<VorGamepad>& gamepad);

    bool get_LEFT_STICK();
    bool get_LEFT_STICK_X();
    bool get_LEFT_STICK_Y();
    bool get_RIGHT_STICK();
    bool get_RIGHT_STICK_X();
    bool get_RIGHT_STICK_Y();
    // Both axes in the state, or one of them while the other is released or just released.
    bool checkXY(int32_t stickID);
    bool checkX(int32_t stickID);
    bool checkY(int32_t stickID);
    // The state of the button the axis drives (none: false).
    bool checkRaw(int32_t axisIndex, int32_t status);

    runtime::WeakRef<VorGamepad> gamepad;
    int32_t status = 0;
};

}  // namespace voruda::input::gamepad::lists
