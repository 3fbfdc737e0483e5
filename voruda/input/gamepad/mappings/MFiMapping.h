#pragma once

#include <cstdint>

#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::mappings {

// The mapping of MFi controllers. Every axis drives the button of its own number: the trigger axes 4 and 5 the buttons 4 and 5.
class MFiMapping : public VorGamepadMapping {
    RUNTIME_CLASS(MFiMapping)

public:
    void initValues() override;
    int32_t getID(int32_t rawID) override;
    int32_t getRawID(int32_t id) override;
    int32_t axisIndexToRawID(int32_t axisIndex) override;
};

}  // namespace voruda::input::gamepad::mappings
