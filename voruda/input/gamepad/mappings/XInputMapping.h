#pragma once

#include <cstdint>

#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::mappings {

// The mapping of XInput pads (and pads of unknown models). The trigger axes drive the buttons 19 and 20, which getID names LEFT_TRIGGER and
// RIGHT_TRIGGER; getRawID of those two ids gives the axes themselves.
class XInputMapping : public VorGamepadMapping {
    RUNTIME_CLASS(XInputMapping)

public:
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_X = 15;
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_Y = 16;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_X = 17;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_Y = 18;
    static constexpr int32_t LEFT_TRIGGER_FAKE = 19;
    static constexpr int32_t RIGHT_TRIGGER_FAKE = 20;

    void initValues() override;
    int32_t getID(int32_t rawID) override;
    int32_t getRawID(int32_t id) override;
    int32_t axisIndexToRawID(int32_t axisIndex) override;
};

}  // namespace voruda::input::gamepad::mappings
