#pragma once

#include <cstdint>

#include "voruda/input/gamepad/id/RawIDClass.h"

namespace voruda::input::gamepad::id {

// The raw ids of a PS Vita: button numbers and axis indices as the platform's joystick events
// carry them. The right stick's direction ids (25 to 28) are our own, above the left stick's.
// clang-format off
#define VORUDA_PS_VITA_IDS(ID, STICK)               \
    ID(X, 6)                                        \
    ID(CIRCLE, 7)                                   \
    ID(SQUARE, 8)                                   \
    ID(TRIANGLE, 9)                                 \
    ID(SELECT, 10)                                  \
    ID(START, 12)                                   \
    ID(L, 15)                                       \
    ID(R, 16)                                       \
    ID(DPAD_UP, 17)                                 \
    ID(DPAD_DOWN, 18)                               \
    ID(DPAD_LEFT, 19)                               \
    ID(DPAD_RIGHT, 20)                              \
    STICK(LEFT_ANALOG_STICK, 0, 1, 21, 22, 23, 24)  \
    STICK(RIGHT_ANALOG_STICK, 2, 3, 25, 26, 27, 28)
// clang-format on

class PSVitaID : public RawIDClass<PSVitaID> {
public:
    VORUDA_PS_VITA_IDS(VORUDA_RAW_ID_CONSTANT, VORUDA_RAW_ID_SKIP)

private:
    VORUDA_RAW_ID_TABLES(PSVitaID, VORUDA_PS_VITA_IDS)
};

#undef VORUDA_PS_VITA_IDS

}  // namespace voruda::input::gamepad::id
