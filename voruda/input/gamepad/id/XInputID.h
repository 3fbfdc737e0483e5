#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepadAnalogStick;
}

namespace voruda::input::gamepad::id {
// The raw ids of XInput pads, the numbering the window reports for every game controller: button numbers and axis indices as the platform's joystick events
// carry them. Buttons 0 to 14; the triggers are the axes 2 and 5.
// The sticks are shared by every mapping of the model; they are made on first use and can be
// replaced by name (`reset` makes them anew).
class XInputID {
public:
    static constexpr int32_t A = 0;
    static constexpr int32_t B = 1;
    static constexpr int32_t X = 2;
    static constexpr int32_t Y = 3;
    static constexpr int32_t LB = 4;
    static constexpr int32_t RB = 5;
    static constexpr int32_t BACK = 6;
    static constexpr int32_t START = 7;
    static constexpr int32_t LEFT_STICK_CLICK = 8;
    static constexpr int32_t RIGHT_STICK_CLICK = 9;
    static constexpr int32_t GUIDE = 10;
    static constexpr int32_t DPAD_UP = 11;
    static constexpr int32_t DPAD_DOWN = 12;
    static constexpr int32_t DPAD_LEFT = 13;
    static constexpr int32_t DPAD_RIGHT = 14;
    static constexpr int32_t LEFT_TRIGGER = 2;
    static constexpr int32_t RIGHT_TRIGGER = 5;

    static runtime::Ref<VorGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static runtime::Ref<VorGamepadAnalogStick>& RIGHT_ANALOG_STICK();
    static void reset();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::input::gamepad::id
