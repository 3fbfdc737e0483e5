#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepadAnalogStick;
}

namespace voruda::input::gamepad::id {
// The raw ids of an MFi controller: button numbers and axis indices as the platform's joystick events
// carry them. The triggers are the axes 4 and 5.
// The sticks are shared by every mapping of the model; they are made on first use and can be
// replaced by name (`reset` makes them anew).
class MFiID {
public:
    static constexpr int32_t A = 6;
    static constexpr int32_t B = 7;
    static constexpr int32_t X = 8;
    static constexpr int32_t Y = 9;
    static constexpr int32_t LB = 15;
    static constexpr int32_t RB = 16;
    static constexpr int32_t BACK = 10;
    static constexpr int32_t START = 12;
    static constexpr int32_t LEFT_STICK_CLICK = 13;
    static constexpr int32_t RIGHT_STICK_CLICK = 14;
    static constexpr int32_t GUIDE = 11;
    static constexpr int32_t DPAD_UP = 17;
    static constexpr int32_t DPAD_DOWN = 18;
    static constexpr int32_t DPAD_LEFT = 19;
    static constexpr int32_t DPAD_RIGHT = 20;
    static constexpr int32_t LEFT_TRIGGER = 4;
    static constexpr int32_t RIGHT_TRIGGER = 5;

    static runtime::Ref<VorGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static runtime::Ref<VorGamepadAnalogStick>& RIGHT_ANALOG_STICK();
    static void reset();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::input::gamepad::id
