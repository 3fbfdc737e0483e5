#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepadAnalogStick;
}

namespace voruda::input::gamepad::id {
// The raw ids of a PS Vita: button numbers and axis indices as the platform's joystick events
// carry them. The right stick's direction ids (25 to 28) are our own, above the left stick's.
// The sticks are shared by every mapping of the model; they are made on first use and can be
// replaced by name (`reset` makes them anew).
class PSVitaID {
public:
    static constexpr int32_t X = 6;
    static constexpr int32_t CIRCLE = 7;
    static constexpr int32_t SQUARE = 8;
    static constexpr int32_t TRIANGLE = 9;
    static constexpr int32_t SELECT = 10;
    static constexpr int32_t START = 12;
    static constexpr int32_t L = 15;
    static constexpr int32_t R = 16;
    static constexpr int32_t DPAD_UP = 17;
    static constexpr int32_t DPAD_DOWN = 18;
    static constexpr int32_t DPAD_LEFT = 19;
    static constexpr int32_t DPAD_RIGHT = 20;

    static runtime::Ref<VorGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static runtime::Ref<VorGamepadAnalogStick>& RIGHT_ANALOG_STICK();
    static void reset();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::input::gamepad::id
