#pragma once

#include <cstdint>

#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::mappings {

// The mapping of Logitech controllers. The triggers are buttons; the guide button is the negative raw id -5.
class LogitechMapping : public VorGamepadMapping {
    RUNTIME_CLASS(LogitechMapping)

public:
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_X = 20;
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_Y = 21;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_X = 22;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_Y = 23;

    void initValues() override;
    int32_t getID(int32_t rawID) override;
    int32_t getRawID(int32_t id) override;
    int32_t axisIndexToRawID(int32_t axisIndex) override;
};

}  // namespace voruda::input::gamepad::mappings
