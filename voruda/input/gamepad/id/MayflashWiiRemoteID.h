#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepadAnalogStick;
}

namespace voruda::input::gamepad::id {
// The raw ids of a Wii Remote seen through a Mayflash adapter: button numbers and axis indices as the platform's joystick events
// carry them. The classic controller's 1 and 2 have no number (-1).
// The sticks are shared by every mapping of the model; they are made on first use and can be
// replaced by name (`reset` makes them anew).
class MayflashWiiRemoteID {
public:
    static constexpr int32_t REMOTE_ONE = 0;
    static constexpr int32_t REMOTE_TWO = 1;
    static constexpr int32_t REMOTE_A = 2;
    static constexpr int32_t REMOTE_B = 3;
    static constexpr int32_t REMOTE_MINUS = 4;
    static constexpr int32_t REMOTE_PLUS = 5;
    static constexpr int32_t REMOTE_HOME = 11;
    static constexpr int32_t NUNCHUK_Z = 6;
    static constexpr int32_t NUNCHUK_C = 7;
    static constexpr int32_t NUNCHUK_DPAD_DOWN = 12;
    static constexpr int32_t NUNCHUK_DPAD_UP = 13;
    static constexpr int32_t NUNCHUK_DPAD_LEFT = 14;
    static constexpr int32_t NUNCHUK_DPAD_RIGHT = 15;
    static constexpr int32_t NUNCHUK_MINUS = 4;
    static constexpr int32_t NUNCHUK_PLUS = 5;
    static constexpr int32_t NUNCHUK_HOME = 11;
    static constexpr int32_t NUNCHUK_ONE = 0;
    static constexpr int32_t NUNCHUK_TWO = 1;
    static constexpr int32_t NUNCHUK_A = 2;
    static constexpr int32_t NUNCHUK_B = 3;
    static constexpr int32_t CLASSIC_Y = 0;
    static constexpr int32_t CLASSIC_X = 1;
    static constexpr int32_t CLASSIC_B = 2;
    static constexpr int32_t CLASSIC_A = 3;
    static constexpr int32_t CLASSIC_L = 4;
    static constexpr int32_t CLASSIC_R = 5;
    static constexpr int32_t CLASSIC_ZL = 6;
    static constexpr int32_t CLASSIC_ZR = 7;
    static constexpr int32_t CLASSIC_SELECT = 8;
    static constexpr int32_t CLASSIC_START = 9;
    static constexpr int32_t CLASSIC_HOME = 11;
    static constexpr int32_t CLASSIC_DPAD_DOWN = 12;
    static constexpr int32_t CLASSIC_DPAD_UP = 13;
    static constexpr int32_t CLASSIC_DPAD_LEFT = 14;
    static constexpr int32_t CLASSIC_DPAD_RIGHT = 15;
    static constexpr int32_t CLASSIC_ONE = -1;
    static constexpr int32_t CLASSIC_TWO = -1;
    static constexpr int32_t NUNCHUK_POINTER_X = 2;
    static constexpr int32_t NUNCHUK_POINTER_Y = 3;
    static constexpr int32_t LEFT_TRIGGER_FAKE = 4;
    static constexpr int32_t RIGHT_TRIGGER_FAKE = 5;
    static constexpr int32_t REMOTE_DPAD_UP = 22;
    static constexpr int32_t REMOTE_DPAD_DOWN = 23;
    static constexpr int32_t REMOTE_DPAD_LEFT = 24;
    static constexpr int32_t REMOTE_DPAD_RIGHT = 25;

    static runtime::Ref<VorGamepadAnalogStick>& REMOTE_DPAD();
    static runtime::Ref<VorGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static runtime::Ref<VorGamepadAnalogStick>& RIGHT_ANALOG_STICK();
    static void reset();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::input::gamepad::id
