/*
 * Describes the model as one list of names and numbers and expands that list into C++ constants
 * and into the tables the by-name class is built from. The shared base supplies the left and right
 * sticks, reset and the class info by reading those tables; only the d-pad stick needs an accessor
 * of its own here. Numbers repeat between the groups: 0 is REMOTE_ONE, NUNCHUK_ONE and CLASSIC_Y,
 * so a raw number alone does not tell which name is meant.
 */
#pragma once

#include <cstdint>

#include "voruda/input/gamepad/id/RawIDClass.h"

namespace voruda::input::gamepad::id {

// The raw ids of a Wii Remote seen through a Mayflash adapter: button numbers and axis indices as
// the platform's joystick events carry them. The classic controller's 1 and 2 have no number (-1).
// clang-format off
#define VORUDA_MAYFLASH_WII_REMOTE_IDS(ID, STICK)   \
    ID(REMOTE_ONE, 0)                               \
    ID(REMOTE_TWO, 1)                               \
    ID(REMOTE_A, 2)                                 \
    ID(REMOTE_B, 3)                                 \
    ID(REMOTE_MINUS, 4)                             \
    ID(REMOTE_PLUS, 5)                              \
    ID(REMOTE_HOME, 11)                             \
    ID(NUNCHUK_Z, 6)                                \
    ID(NUNCHUK_C, 7)                                \
    ID(NUNCHUK_DPAD_DOWN, 12)                       \
    ID(NUNCHUK_DPAD_UP, 13)                         \
    ID(NUNCHUK_DPAD_LEFT, 14)                       \
    ID(NUNCHUK_DPAD_RIGHT, 15)                      \
    ID(NUNCHUK_MINUS, 4)                            \
    ID(NUNCHUK_PLUS, 5)                             \
    ID(NUNCHUK_HOME, 11)                            \
    ID(NUNCHUK_ONE, 0)                              \
    ID(NUNCHUK_TWO, 1)                              \
    ID(NUNCHUK_A, 2)                                \
    ID(NUNCHUK_B, 3)                                \
    ID(CLASSIC_Y, 0)                                \
    ID(CLASSIC_X, 1)                                \
    ID(CLASSIC_B, 2)                                \
    ID(CLASSIC_A, 3)                                \
    ID(CLASSIC_L, 4)                                \
    ID(CLASSIC_R, 5)                                \
    ID(CLASSIC_ZL, 6)                               \
    ID(CLASSIC_ZR, 7)                               \
    ID(CLASSIC_SELECT, 8)                           \
    ID(CLASSIC_START, 9)                            \
    ID(CLASSIC_HOME, 11)                            \
    ID(CLASSIC_DPAD_DOWN, 12)                       \
    ID(CLASSIC_DPAD_UP, 13)                         \
    ID(CLASSIC_DPAD_LEFT, 14)                       \
    ID(CLASSIC_DPAD_RIGHT, 15)                      \
    ID(CLASSIC_ONE, -1)                             \
    ID(CLASSIC_TWO, -1)                             \
    ID(NUNCHUK_POINTER_X, 2)                        \
    ID(NUNCHUK_POINTER_Y, 3)                        \
    ID(LEFT_TRIGGER_FAKE, 4)                        \
    ID(RIGHT_TRIGGER_FAKE, 5)                       \
    ID(REMOTE_DPAD_UP, 22)                          \
    ID(REMOTE_DPAD_DOWN, 23)                        \
    ID(REMOTE_DPAD_LEFT, 24)                        \
    ID(REMOTE_DPAD_RIGHT, 25)                       \
    STICK(REMOTE_DPAD, 0, 1, 22, 23, 24, 25, true)  \
    STICK(LEFT_ANALOG_STICK, 0, 1, 26, 27, 28, 29)  \
    STICK(RIGHT_ANALOG_STICK, 2, 3, 30, 31, 32, 33)
// clang-format on

class MayflashWiiRemoteID : public RawIDClass<MayflashWiiRemoteID> {
public:
    // An entry such as ID(REMOTE_A, 2) becomes a static constexpr int32_t REMOTE_A = 2. STICK
    // entries expand to nothing here, because sticks are reached through accessor functions.
    VORUDA_MAYFLASH_WII_REMOTE_IDS(VORUDA_RAW_ID_CONSTANT, VORUDA_RAW_ID_SKIP)
    static runtime::Ref<VorGamepadAnalogStick>& REMOTE_DPAD() {
        // The name is looked up at compile time: REMOTE_DPAD is the first STICK entry, so this is
        // stickAt<0>. Renaming the entry without changing the string stops the build instead of
        // failing at run time.
        return stickAt<indexOf("REMOTE_DPAD")>();
    }

private:
    // Expands the list again, into a table of ints and a table of sticks, and befriends the base
    // so that it can read these private tables. The order of the STICK entries fixes the indices
    // 0, 1 and 2 that storage and by-name slots share. The list macro has to stay defined up to
    // this point.
    VORUDA_RAW_ID_TABLES(MayflashWiiRemoteID, VORUDA_MAYFLASH_WII_REMOTE_IDS)
};

#undef VORUDA_MAYFLASH_WII_REMOTE_IDS

}  // namespace voruda::input::gamepad::id
