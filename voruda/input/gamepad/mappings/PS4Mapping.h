#pragma once

#include <cstdint>

#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::mappings {

// The mapping of PS4 controllers. The face buttons cross over (raw 1 is A, raw 0 is X); the touchpad click has no
// logical id.
class PS4Mapping : public VorGamepadMapping {
    RUNTIME_CLASS(PS4Mapping)

public:
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_X = 21;
    static constexpr int32_t LEFT_ANALOG_STICK_FAKE_Y = 22;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_X = 23;
    static constexpr int32_t RIGHT_ANALOG_STICK_FAKE_Y = 24;
    static constexpr int32_t LEFT_TRIGGER_FAKE = 25;
    static constexpr int32_t RIGHT_TRIGGER_FAKE = 26;

    void initValues() override;
    int32_t getID(int32_t rawID) override;
    int32_t getRawID(int32_t id) override;
    int32_t axisIndexToRawID(int32_t axisIndex) override;
};

}  // namespace voruda::input::gamepad::mappings
