#pragma once

#include <cstdint>

#include "voruda/input/gamepad/id/RawIDClass.h"

namespace voruda::input::gamepad::id {

// The raw ids of an MFi controller: button numbers and axis indices as the platform's joystick
// events carry them. The triggers are the axes 4 and 5.
// clang-format off
#define VORUDA_MFI_IDS(ID, STICK)                   \
    ID(A, 6)                                        \
    ID(B, 7)                                        \
    ID(X, 8)                                        \
    ID(Y, 9)                                        \
    ID(LB, 15)                                      \
    ID(RB, 16)                                      \
    ID(BACK, 10)                                    \
    ID(START, 12)                                   \
    ID(LEFT_STICK_CLICK, 13)                        \
    ID(RIGHT_STICK_CLICK, 14)                       \
    ID(GUIDE, 11)                                   \
    ID(DPAD_UP, 17)                                 \
    ID(DPAD_DOWN, 18)                               \
    ID(DPAD_LEFT, 19)                               \
    ID(DPAD_RIGHT, 20)                              \
    ID(LEFT_TRIGGER, 4)                             \
    ID(RIGHT_TRIGGER, 5)                            \
    STICK(LEFT_ANALOG_STICK, 0, 1, 21, 22, 23, 24)  \
    STICK(RIGHT_ANALOG_STICK, 2, 3, 25, 26, 27, 28)
// clang-format on

class MFiID : public RawIDClass<MFiID> {
public:
    VORUDA_MFI_IDS(VORUDA_RAW_ID_CONSTANT, VORUDA_RAW_ID_SKIP)

private:
    VORUDA_RAW_ID_TABLES(MFiID, VORUDA_MFI_IDS)
};

#undef VORUDA_MFI_IDS

}  // namespace voruda::input::gamepad::id
