#pragma once

#include <cstdint>

#include "voruda/input/gamepad/id/RawIDClass.h"

namespace voruda::input::gamepad::id {

// The raw ids of a Logitech controller: button numbers and axis indices as the platform's joystick
// events carry them. The Logitech button is the negative number -5.
// clang-format off
#define VORUDA_LOGITECH_IDS(ID, STICK)              \
    ID(ONE, 0)                                      \
    ID(TWO, 1)                                      \
    ID(THREE, 2)                                    \
    ID(FOUR, 3)                                     \
    ID(FIVE, 4)                                     \
    ID(SIX, 5)                                      \
    ID(SEVEN, 6)                                    \
    ID(EIGHT, 7)                                    \
    ID(NINE, 8)                                     \
    ID(TEN, 9)                                      \
    ID(LEFT_STICK_CLICK, 10)                        \
    ID(RIGHT_STICK_CLICK, 11)                       \
    ID(DPAD_UP, 16)                                 \
    ID(DPAD_DOWN, 17)                               \
    ID(DPAD_LEFT, 18)                               \
    ID(DPAD_RIGHT, 19)                              \
    ID(LOGITECH, -5)                                \
    STICK(LEFT_ANALOG_STICK, 0, 1, 24, 25, 26, 27)  \
    STICK(RIGHT_ANALOG_STICK, 2, 3, 28, 29, 30, 31)
// clang-format on

class LogitechID : public RawIDClass<LogitechID> {
public:
    VORUDA_LOGITECH_IDS(VORUDA_RAW_ID_CONSTANT, VORUDA_RAW_ID_SKIP)

private:
    VORUDA_RAW_ID_TABLES(LogitechID, VORUDA_LOGITECH_IDS)
};

#undef VORUDA_LOGITECH_IDS

}  // namespace voruda::input::gamepad::id
