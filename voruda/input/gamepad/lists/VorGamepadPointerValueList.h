#pragma once

#include "voruda/input/gamepad/lists/OptionalAxisValueList.h"

namespace voruda::input::gamepad::lists {

// A pad's pointer values; exactly 0 unless its mapping reports a pointer (`supportsPointer`).
class VorGamepadPointerValueList : public OptionalAxisValueList {
    RUNTIME_CLASS(VorGamepadPointerValueList)

public:
    VorGamepadPointerValueList();

    double get_X();
    double get_Y();
};

}  // namespace voruda::input::gamepad::lists
