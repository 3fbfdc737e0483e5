#pragma once

#include <cstdint>

#include "voruda/input/gamepad/id/RawIDClass.h"

namespace voruda::input::gamepad::id {

// The raw ids of XInput pads, the numbering the window reports for every game controller: button
// numbers and axis indices as the platform's joystick events carry them. Buttons 0 to 14; the
// triggers are the axes 2 and 5.
// clang-format off
#define VORUDA_XINPUT_IDS(ID, STICK)                \
    ID(A, 0)                                        \
    ID(B, 1)                                        \
    ID(X, 2)                                        \
    ID(Y, 3)                                        \
    ID(LB, 4)                                       \
    ID(RB, 5)                                       \
    ID(BACK, 6)                                     \
    ID(START, 7)                                    \
    ID(LEFT_STICK_CLICK, 8)                         \
    ID(RIGHT_STICK_CLICK, 9)                        \
    ID(GUIDE, 10)                                   \
    ID(DPAD_UP, 11)                                 \
    ID(DPAD_DOWN, 12)                               \
    ID(DPAD_LEFT, 13)                               \
    ID(DPAD_RIGHT, 14)                              \
    ID(LEFT_TRIGGER, 2)                             \
    ID(RIGHT_TRIGGER, 5)                            \
    STICK(LEFT_ANALOG_STICK, 0, 1, 21, 22, 23, 24)  \
    STICK(RIGHT_ANALOG_STICK, 3, 4, 25, 26, 27, 28)
// clang-format on

class XInputID : public RawIDClass<XInputID> {
public:
    VORUDA_XINPUT_IDS(VORUDA_RAW_ID_CONSTANT, VORUDA_RAW_ID_SKIP)

private:
    VORUDA_RAW_ID_TABLES(XInputID, VORUDA_XINPUT_IDS)
};

#undef VORUDA_XINPUT_IDS

}  // namespace voruda::input::gamepad::id
