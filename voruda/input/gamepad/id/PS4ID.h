#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepadAnalogStick;
}

namespace voruda::input::gamepad::id {
// The raw ids of a PS4 controller: button numbers and axis indices as the platform's joystick events
// carry them. L2 and R2 are the axes 3 and 4; everything else is a button.
// The sticks are shared by every mapping of the model; they are made on first use and can be
// replaced by name (`reset` makes them anew).
class PS4ID {
public:
    static constexpr int32_t SQUARE = 0;
    static constexpr int32_t X = 1;
    static constexpr int32_t CIRCLE = 2;
    static constexpr int32_t TRIANGLE = 3;
    static constexpr int32_t L1 = 4;
    static constexpr int32_t R1 = 5;
    static constexpr int32_t SHARE = 8;
    static constexpr int32_t OPTIONS = 9;
    static constexpr int32_t LEFT_STICK_CLICK = 10;
    static constexpr int32_t RIGHT_STICK_CLICK = 11;
    static constexpr int32_t PS = 12;
    static constexpr int32_t TOUCHPAD_CLICK = 13;
    static constexpr int32_t L2 = 3;
    static constexpr int32_t R2 = 4;
    static constexpr int32_t DPAD_LEFT = 15;
    static constexpr int32_t DPAD_RIGHT = 16;
    static constexpr int32_t DPAD_DOWN = 17;
    static constexpr int32_t DPAD_UP = 18;

    static runtime::Ref<VorGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static runtime::Ref<VorGamepadAnalogStick>& RIGHT_ANALOG_STICK();
    static void reset();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::input::gamepad::id
