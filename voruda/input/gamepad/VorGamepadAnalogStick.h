#pragma once

#include <cstdint>
#include <string>

#include "runtime/Object.h"
#include "runtime/Value.h"
#include "voruda/input/gamepad/VorAnalogToDigitalMode.h"

namespace voruda::input::gamepad {

// One analog stick of a controller model: the indices of its two axes, the raw ids of the
// buttons its four digital directions press (-1: none), the axis magnitude from which a
// direction counts as pressed, and how it reports.
class VorGamepadAnalogStick : public runtime::Object {
    RUNTIME_CLASS(VorGamepadAnalogStick)

public:
    // The settings record is read by name: "mode", "up", "down", "left", "right",
    // "threshold"; an absent or null member leaves its field at the default.
    void construct(int32_t x, int32_t y, const runtime::Value& settings = runtime::Value());
    // A settings record of the four direction ids alone.
    static runtime::Value settings(int32_t up, int32_t down, int32_t left, int32_t right);

    std::string toString() const override;

    int32_t x = 0;
    int32_t y = 0;
    int32_t rawUp = -1;
    int32_t rawDown = -1;
    int32_t rawLeft = -1;
    int32_t rawRight = -1;
    double digitalThreshold = 0.5;
    VorAnalogToDigitalMode mode = VorAnalogToDigitalMode::BOTH;
};

}  // namespace voruda::input::gamepad
