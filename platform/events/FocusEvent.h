#pragma once

#include <cstdint>

#include "platform/events/Event.h"

namespace platform::events {

// Focus moving to or from an object; the stage receives "focusIn"/"focusOut" when the window
// gains or loses the input focus.
class FocusEvent : public Event {
    RUNTIME_CLASS(FocusEvent)
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    static constexpr const char* KEY_FOCUS_CHANGE = "keyFocusChange";
    static constexpr const char* MOUSE_FOCUS_CHANGE = "mouseFocusChange";

    FocusEvent() { bubbles = true; }

    void construct(const std::string& type_, bool bubbles_ = true, bool cancelable_ = false,
                   runtime::Ref<runtime::Object> relatedObject_ = nullptr, bool shiftKey_ = false,
                   int32_t keyCode_ = 0);

    runtime::Ref<runtime::Object> relatedObject;
    bool shiftKey = false;
    int32_t keyCode = 0;
};

}  // namespace platform::events
