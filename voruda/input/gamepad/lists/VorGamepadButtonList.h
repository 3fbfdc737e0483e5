#pragma once

#include "voruda/input/gamepad/lists/VorBaseGamepadList.h"

namespace voruda::input::gamepad::lists {

// The buttons of a pad by logical name in one press state. The two triggers read their digital
// fake ids, not the analog trigger ids.
#define VORUDA_GAMEPAD_BUTTON_LIST(F)                                                              \
    F(A, A) F(B, B) F(X, X) F(Y, Y) F(LEFT_SHOULDER, LEFT_SHOULDER) F(RIGHT_SHOULDER, RIGHT_SHOULDER) \
    F(BACK, BACK) F(START, START) F(LEFT_STICK_CLICK, LEFT_STICK_CLICK)                            \
    F(RIGHT_STICK_CLICK, RIGHT_STICK_CLICK) F(GUIDE, GUIDE) F(DPAD_UP, DPAD_UP)                    \
    F(DPAD_DOWN, DPAD_DOWN) F(DPAD_LEFT, DPAD_LEFT) F(DPAD_RIGHT, DPAD_RIGHT)                      \
    F(LEFT_TRIGGER, LEFT_TRIGGER_FAKE) F(RIGHT_TRIGGER, RIGHT_TRIGGER_FAKE) F(EXTRA_0, EXTRA_0)    \
    F(EXTRA_1, EXTRA_1) F(EXTRA_2, EXTRA_2) F(EXTRA_3, EXTRA_3)

class VorGamepadButtonList : public VorBaseGamepadList {
    RUNTIME_CLASS(VorGamepadButtonList)

public:
#define VORUDA_GAMEPAD_BUTTON_GETTER(name, id) bool get_##name();
    VORUDA_GAMEPAD_BUTTON_LIST(VORUDA_GAMEPAD_BUTTON_GETTER)
#undef VORUDA_GAMEPAD_BUTTON_GETTER
};

}  // namespace voruda::input::gamepad::lists
