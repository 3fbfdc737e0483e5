#pragma once

#include "voruda/input/VorInput.h"

namespace voruda::input::gamepad {

// The press state of one raw gamepad button (its ID is the raw button id), with a number slot
// reachable by name that the engine itself leaves alone.
class VorGamepadButton : public VorInput {
    RUNTIME_CLASS(VorGamepadButton)

public:
    void construct(int32_t rawID);

    double value = 0;
};

}  // namespace voruda::input::gamepad
