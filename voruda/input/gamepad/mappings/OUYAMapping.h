#pragma once

#include <cstdint>

#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::mappings {

// The mapping of OUYA controllers. The triggers are buttons, and there is no BACK or START.
class OUYAMapping : public VorGamepadMapping {
    RUNTIME_CLASS(OUYAMapping)

public:
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_X = 19;
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_Y = 20;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_X = 21;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_Y = 22;

    void initValues() override;
    int32_t getID(int32_t rawID) override;
    int32_t getRawID(int32_t id) override;
    int32_t axisIndexToRawID(int32_t axisIndex) override;
};

}  // namespace voruda::input::gamepad::mappings
