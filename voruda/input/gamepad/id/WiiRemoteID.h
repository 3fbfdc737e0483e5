#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepadAnalogStick;
}

namespace voruda::input::gamepad::id {
// The raw ids of a Wii Remote, alone, with a nunchuk or with a classic controller: button numbers and axis indices as the platform's joystick events
// carry them. The same number means different buttons with different attachments.
// The sticks are shared by every mapping of the model; they are made on first use and can be
// replaced by name (`reset` makes them anew).
class WiiRemoteID {
public:
    static constexpr int32_t REMOTE_ONE = 0;
    static constexpr int32_t REMOTE_TWO = 1;
    static constexpr int32_t REMOTE_A = 2;
    static constexpr int32_t REMOTE_B = 3;
    static constexpr int32_t REMOTE_PLUS = 4;
    static constexpr int32_t REMOTE_MINUS = 5;
    static constexpr int32_t REMOTE_HOME = 6;
    static constexpr int32_t NUNCHUK_A = 0;
    static constexpr int32_t NUNCHUK_B = 1;
    static constexpr int32_t NUNCHUK_C = 2;
    static constexpr int32_t NUNCHUK_Z = 3;
    static constexpr int32_t NUNCHUK_ONE = 4;
    static constexpr int32_t NUNCHUK_TWO = 5;
    static constexpr int32_t NUNCHUK_PLUS = 6;
    static constexpr int32_t NUNCHUK_MINUS = 7;
    static constexpr int32_t NUNCHUK_HOME = 8;
    static constexpr int32_t CLASSIC_A = 0;
    static constexpr int32_t CLASSIC_B = 1;
    static constexpr int32_t CLASSIC_Y = 2;
    static constexpr int32_t CLASSIC_X = 3;
    static constexpr int32_t CLASSIC_L = 4;
    static constexpr int32_t CLASSIC_R = 5;
    static constexpr int32_t CLASSIC_ZL = 6;
    static constexpr int32_t CLASSIC_ZR = 7;
    static constexpr int32_t CLASSIC_START = 8;
    static constexpr int32_t CLASSIC_SELECT = 9;
    static constexpr int32_t CLASSIC_HOME = 10;
    static constexpr int32_t CLASSIC_ONE = 11;
    static constexpr int32_t CLASSIC_TWO = 12;
    static constexpr int32_t REMOTE_TILT_PITCH = 2;
    static constexpr int32_t REMOTE_TILT_ROLL = 3;
    static constexpr int32_t NUNCHUK_TILT_PITCH = 3;
    static constexpr int32_t NUNCHUK_TILT_ROLL = 2;
    static constexpr int32_t REMOTE_NULL_AXIS = 4;
    static constexpr int32_t NUNCHUK_NULL_AXIS = 4;
    static constexpr int32_t LEFT_TRIGGER_FAKE = 4;
    static constexpr int32_t RIGHT_TRIGGER_FAKE = 5;
    static constexpr int32_t REMOTE_DPAD_UP = 14;
    static constexpr int32_t REMOTE_DPAD_DOWN = 15;
    static constexpr int32_t REMOTE_DPAD_LEFT = 16;
    static constexpr int32_t REMOTE_DPAD_RIGHT = 17;
    static constexpr int32_t REMOTE_DPAD_X = 18;
    static constexpr int32_t REMOTE_DPAD_Y = 19;
    static constexpr int32_t CLASSIC_DPAD_DOWN = 24;
    static constexpr int32_t CLASSIC_DPAD_UP = 25;
    static constexpr int32_t CLASSIC_DPAD_LEFT = 26;
    static constexpr int32_t CLASSIC_DPAD_RIGHT = 27;
    static constexpr int32_t NUNCHUK_DPAD_DOWN = 28;
    static constexpr int32_t NUNCHUK_DPAD_UP = 29;
    static constexpr int32_t NUNCHUK_DPAD_LEFT = 30;
    static constexpr int32_t NUNCHUK_DPAD_RIGHT = 31;

    static runtime::Ref<VorGamepadAnalogStick>& REMOTE_DPAD();
    static runtime::Ref<VorGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static runtime::Ref<VorGamepadAnalogStick>& RIGHT_ANALOG_STICK();
    static void reset();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::input::gamepad::id
