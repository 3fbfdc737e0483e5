#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepadAnalogStick;
}

namespace voruda::input::gamepad::id {
// The raw ids of an OUYA controller: button numbers and axis indices as the platform's joystick events
// carry them. Its triggers are the buttons 8 and 9; the analog trigger numbers are not read.
// The sticks are shared by every mapping of the model; they are made on first use and can be
// replaced by name (`reset` makes them anew).
class OUYAID {
public:
    static constexpr int32_t O = 0;
    static constexpr int32_t U = 3;
    static constexpr int32_t Y = 4;
    static constexpr int32_t A = 1;
    static constexpr int32_t LB = 6;
    static constexpr int32_t RB = 7;
    static constexpr int32_t LEFT_STICK_CLICK = 10;
    static constexpr int32_t RIGHT_STICK_CLICK = 11;
    static constexpr int32_t HOME = 2;
    static constexpr int32_t LEFT_TRIGGER = 8;
    static constexpr int32_t RIGHT_TRIGGER = 9;
    static constexpr int32_t DPAD_LEFT = 13;
    static constexpr int32_t DPAD_RIGHT = 14;
    static constexpr int32_t DPAD_DOWN = 15;
    static constexpr int32_t DPAD_UP = 16;
    static constexpr int32_t LEFT_TRIGGER_ANALOG = 17;
    static constexpr int32_t RIGHT_TRIGGER_ANALOG = 18;

    static runtime::Ref<VorGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static runtime::Ref<VorGamepadAnalogStick>& RIGHT_ANALOG_STICK();
    static void reset();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::input::gamepad::id
