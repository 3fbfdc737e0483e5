#pragma once

#include <cstdint>
#include <vector>

#include "platform/events/Event.h"

namespace platform::events {

// A game controller event, sent to the stage. `device` is the controller's id, `id` the raw
// button, axis, ball or hat id; `x`, `y` (and `z`) carry the values of ball and hat moves,
// `axis` one value per axis of the device for axis moves.
class JoystickEvent : public Event {
    RUNTIME_CLASS(JoystickEvent)
public:
    static constexpr const char* AXIS_MOVE = "axisMove";
    static constexpr const char* BALL_MOVE = "ballMove";
    static constexpr const char* BUTTON_DOWN = "buttonDown";
    static constexpr const char* BUTTON_UP = "buttonUp";
    static constexpr const char* HAT_MOVE = "hatMove";
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    void construct(const std::string& type_, bool bubbles_ = false, bool cancelable_ = false,
                   int32_t device_ = 0, int32_t id_ = 0, double x_ = 0, double y_ = 0,
                   double z_ = 0);

    int32_t device = 0;
    int32_t id = 0;
    double x = 0;
    double y = 0;
    double z = 0;
    std::vector<double> axis;
};

}  // namespace platform::events
