/*
 * Carries one pointer action from its source to the listeners: where it happened, which keys and
 * button were held, and how far the wheel moved. The local position starts at 0 and the stage
 * position at NaN, and hasStagePosition tells whether the latter has been filled in. construct has
 * no parameters for the stage position, commandKey or clickCount, so code that needs them assigns
 * the public fields itself.
 */
#pragma once

#include <cmath>
#include <limits>

#include "platform/events/Event.h"

namespace platform::events {

// A pointer event. localX/localY are in the target's coordinates; stageX/stageY in the stage's.
// Events made by the program carry no stage position of their own (NaN): dispatching one on a
// display object fills it in from the local position.
class MouseEvent : public Event {
    RUNTIME_CLASS(MouseEvent)
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* MIDDLE_CLICK = "middleClick";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* RIGHT_CLICK = "rightClick";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";

    // Bubbling is switched on here as well as in construct's default, so an event created in C++
    // and filled in field by field travels up the display tree too.
    MouseEvent() { bubbles = true; }

    void construct(const std::string& type_, bool bubbles_ = true, bool cancelable_ = false,
                   double localX_ = 0, double localY_ = 0,
                   runtime::Ref<runtime::Object> relatedObject_ = nullptr, bool ctrlKey_ = false,
                   bool altKey_ = false, bool shiftKey_ = false, bool buttonDown_ = false,
                   int32_t delta_ = 0);

    double localX = 0;
    double localY = 0;
    // NaN marks a missing position because 0 is a valid stage coordinate and could not be told
    // from one.
    double stageX = std::numeric_limits<double>::quiet_NaN();
    double stageY = std::numeric_limits<double>::quiet_NaN();
    runtime::Ref<runtime::Object> relatedObject;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
    bool commandKey = false;
    bool buttonDown = false;
    int32_t delta = 0;
    int32_t clickCount = 0;

    // Both coordinates must be set: stageX = 10 with stageY still NaN gives false. isnan is needed
    // because NaN compares unequal to everything, itself included.
    bool hasStagePosition() const { return !std::isnan(stageX) && !std::isnan(stageY); }
    std::string toString() const override;
};

}  // namespace platform::events
