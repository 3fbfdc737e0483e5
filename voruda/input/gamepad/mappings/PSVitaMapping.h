#pragma once

#include <cstdint>

#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::mappings {

// The mapping of the PS Vita. Both sticks' vertical axes are flipped, and no axis drives a button.
class PSVitaMapping : public VorGamepadMapping {
    RUNTIME_CLASS(PSVitaMapping)

public:
    void initValues() override;
    int32_t getID(int32_t rawID) override;
    int32_t getRawID(int32_t id) override;
    bool isAxisFlipped(int32_t axisIndex) override;
};

}  // namespace voruda::input::gamepad::mappings
