#pragma once

#include "voruda/input/gamepad/lists/OptionalAxisValueList.h"

namespace voruda::input::gamepad::lists {

// A pad's tilt values; exactly 0 unless its mapping reports tilt (`supportsMotion`).
class VorGamepadMotionValueList : public OptionalAxisValueList {
    RUNTIME_CLASS(VorGamepadMotionValueList)

public:
    VorGamepadMotionValueList();

    double get_TILT_PITCH();
    double get_TILT_ROLL();
};

}  // namespace voruda::input::gamepad::lists
