#pragma once

#include <cstdint>

#include "voruda/input/gamepad/id/RawIDClass.h"

namespace voruda::input::gamepad::id {

// The raw ids of an OUYA controller: button numbers and axis indices as the platform's joystick
// events carry them. Its triggers are the buttons 8 and 9; the analog trigger numbers are not read.
// clang-format off
#define VORUDA_OUYA_IDS(ID, STICK)                    \
    ID(O, 0)                                          \
    ID(U, 3)                                          \
    ID(Y, 4)                                          \
    ID(A, 1)                                          \
    ID(LB, 6)                                         \
    ID(RB, 7)                                         \
    ID(LEFT_STICK_CLICK, 10)                          \
    ID(RIGHT_STICK_CLICK, 11)                         \
    ID(HOME, 2)                                       \
    ID(LEFT_TRIGGER, 8)                               \
    ID(RIGHT_TRIGGER, 9)                              \
    ID(DPAD_LEFT, 13)                                 \
    ID(DPAD_RIGHT, 14)                                \
    ID(DPAD_DOWN, 15)                                 \
    ID(DPAD_UP, 16)                                   \
    ID(LEFT_TRIGGER_ANALOG, 17)                       \
    ID(RIGHT_TRIGGER_ANALOG, 18)                      \
    STICK(LEFT_ANALOG_STICK, 0, 1, 23, 24, 25, 26)    \
    STICK(RIGHT_ANALOG_STICK, 11, 14, 27, 28, 29, 30)
// clang-format on

class OUYAID : public RawIDClass<OUYAID> {
public:
    VORUDA_OUYA_IDS(VORUDA_RAW_ID_CONSTANT, VORUDA_RAW_ID_SKIP)

private:
    VORUDA_RAW_ID_TABLES(OUYAID, VORUDA_OUYA_IDS)
};

#undef VORUDA_OUYA_IDS

}  // namespace voruda::input::gamepad::id
