#pragma once

#include <cstdint>

#include "voruda/input/gamepad/id/RawIDClass.h"

namespace voruda::input::gamepad::id {

// The raw ids of a PS4 controller: button numbers and axis indices as the platform's joystick
// events carry them. L2 and R2 are the axes 3 and 4; everything else is a button.
// clang-format off
#define VORUDA_PS4_IDS(ID, STICK)                   \
    ID(SQUARE, 0)                                   \
    ID(X, 1)                                        \
    ID(CIRCLE, 2)                                   \
    ID(TRIANGLE, 3)                                 \
    ID(L1, 4)                                       \
    ID(R1, 5)                                       \
    ID(SHARE, 8)                                    \
    ID(OPTIONS, 9)                                  \
    ID(LEFT_STICK_CLICK, 10)                        \
    ID(RIGHT_STICK_CLICK, 11)                       \
    ID(PS, 12)                                      \
    ID(TOUCHPAD_CLICK, 13)                          \
    ID(L2, 3)                                       \
    ID(R2, 4)                                       \
    ID(DPAD_LEFT, 15)                               \
    ID(DPAD_RIGHT, 16)                              \
    ID(DPAD_DOWN, 17)                               \
    ID(DPAD_UP, 18)                                 \
    STICK(LEFT_ANALOG_STICK, 0, 1, 27, 28, 29, 30)  \
    STICK(RIGHT_ANALOG_STICK, 2, 5, 31, 32, 33, 34)
// clang-format on

class PS4ID : public RawIDClass<PS4ID> {
public:
    VORUDA_PS4_IDS(VORUDA_RAW_ID_CONSTANT, VORUDA_RAW_ID_SKIP)

private:
    VORUDA_RAW_ID_TABLES(PS4ID, VORUDA_PS4_IDS)
};

#undef VORUDA_PS4_IDS

}  // namespace voruda::input::gamepad::id
