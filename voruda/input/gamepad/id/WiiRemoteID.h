/*
 * Keeps the ids and sticks of the Wii Remote in one list macro and expands it inside the class. A
 * row is either ID with a name and a number, or STICK with a name, two axis indices and four
 * direction ids. The class applies the list directly for its constants and passes it on to
 * VORUDA_RAW_ID_TABLES, so a new row reaches both uses. The macro is undefined at the end, so both
 * uses have to stand before that point and including files do not see it.
 */
#pragma once

#include <cstdint>

#include "voruda/input/gamepad/id/RawIDClass.h"

namespace voruda::input::gamepad::id {

// The raw ids of a Wii Remote, alone, with a nunchuk or with a classic controller: button numbers
// and axis indices as the platform's joystick events carry them. The same number means different
// buttons with different attachments.
// clang-format off
#define VORUDA_WII_REMOTE_IDS(ID, STICK)            \
    ID(REMOTE_ONE, 0)                               \
    ID(REMOTE_TWO, 1)                               \
    ID(REMOTE_A, 2)                                 \
    ID(REMOTE_B, 3)                                 \
    ID(REMOTE_PLUS, 4)                              \
    ID(REMOTE_MINUS, 5)                             \
    ID(REMOTE_HOME, 6)                              \
    ID(NUNCHUK_A, 0)                                \
    ID(NUNCHUK_B, 1)                                \
    ID(NUNCHUK_C, 2)                                \
    ID(NUNCHUK_Z, 3)                                \
    ID(NUNCHUK_ONE, 4)                              \
    ID(NUNCHUK_TWO, 5)                              \
    ID(NUNCHUK_PLUS, 6)                             \
    ID(NUNCHUK_MINUS, 7)                            \
    ID(NUNCHUK_HOME, 8)                             \
    ID(CLASSIC_A, 0)                                \
    ID(CLASSIC_B, 1)                                \
    ID(CLASSIC_Y, 2)                                \
    ID(CLASSIC_X, 3)                                \
    ID(CLASSIC_L, 4)                                \
    ID(CLASSIC_R, 5)                                \
    ID(CLASSIC_ZL, 6)                               \
    ID(CLASSIC_ZR, 7)                               \
    ID(CLASSIC_START, 8)                            \
    ID(CLASSIC_SELECT, 9)                           \
    ID(CLASSIC_HOME, 10)                            \
    ID(CLASSIC_ONE, 11)                             \
    ID(CLASSIC_TWO, 12)                             \
    ID(REMOTE_TILT_PITCH, 2)                        \
    ID(REMOTE_TILT_ROLL, 3)                         \
    ID(NUNCHUK_TILT_PITCH, 3)                       \
    ID(NUNCHUK_TILT_ROLL, 2)                        \
    ID(REMOTE_NULL_AXIS, 4)                         \
    ID(NUNCHUK_NULL_AXIS, 4)                        \
    ID(LEFT_TRIGGER_FAKE, 4)                        \
    ID(RIGHT_TRIGGER_FAKE, 5)                       \
    ID(REMOTE_DPAD_UP, 14)                          \
    ID(REMOTE_DPAD_DOWN, 15)                        \
    ID(REMOTE_DPAD_LEFT, 16)                        \
    ID(REMOTE_DPAD_RIGHT, 17)                       \
    ID(REMOTE_DPAD_X, 18)                           \
    ID(REMOTE_DPAD_Y, 19)                           \
    ID(CLASSIC_DPAD_DOWN, 24)                       \
    ID(CLASSIC_DPAD_UP, 25)                         \
    ID(CLASSIC_DPAD_LEFT, 26)                       \
    ID(CLASSIC_DPAD_RIGHT, 27)                      \
    ID(NUNCHUK_DPAD_DOWN, 28)                       \
    ID(NUNCHUK_DPAD_UP, 29)                         \
    ID(NUNCHUK_DPAD_LEFT, 30)                       \
    ID(NUNCHUK_DPAD_RIGHT, 31)                      \
    STICK(REMOTE_DPAD, 0, 1, 14, 15, 16, 17, true)  \
    STICK(LEFT_ANALOG_STICK, 0, 1, 32, 33, 34, 35)  \
    STICK(RIGHT_ANALOG_STICK, 2, 3, 36, 37, 38, 39)
// clang-format on

class WiiRemoteID : public RawIDClass<WiiRemoteID> {
public:
    // The two arguments are macros that the list applies to its rows: ID(REMOTE_ONE, 0) turns into
    // VORUDA_RAW_ID_CONSTANT(REMOTE_ONE, 0). Stick rows go to VORUDA_RAW_ID_SKIP instead. The
    // REMOTE_DPAD row has eight arguments and the other two sticks have seven, so a macro passed
    // as STICK must accept both lengths.
    VORUDA_WII_REMOTE_IDS(VORUDA_RAW_ID_CONSTANT, VORUDA_RAW_ID_SKIP)
    static runtime::Ref<VorGamepadAnalogStick>& REMOTE_DPAD() {
        // The index is a template argument, so indexOf() has to be evaluated while compiling and
        // no search by name happens at run time. The string must match the name in the STICK row,
        // and renaming one means renaming the other.
        return stickAt<indexOf("REMOTE_DPAD")>();
    }

private:
    // The list's name is passed without parentheses, so it is not expanded at this point; the
    // table macro receives the name and can apply it with row macros of its own.
    VORUDA_RAW_ID_TABLES(WiiRemoteID, VORUDA_WII_REMOTE_IDS)
};

#undef VORUDA_WII_REMOTE_IDS

}  // namespace voruda::input::gamepad::id
