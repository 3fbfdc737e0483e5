#pragma once

#include <cstdint>

#include "platform/events/Event.h"

namespace platform::events {

// A key press or release, sent to the focused object (or the stage) and bubbling to the stage.
class KeyboardEvent : public Event {
    RUNTIME_CLASS(KeyboardEvent)
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent() { bubbles = true; }

    void construct(const std::string& type_, bool bubbles_ = true, bool cancelable_ = false,
                   int32_t charCode_ = 0, int32_t keyCode_ = 0, int32_t keyLocation_ = 0,
                   bool ctrlKey_ = false, bool altKey_ = false, bool shiftKey_ = false);

    int32_t charCode = 0;
    int32_t keyCode = 0;
    int32_t keyLocation = 0;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
    bool commandKey = false;

    std::string toString() const override;
};

}  // namespace platform::events
