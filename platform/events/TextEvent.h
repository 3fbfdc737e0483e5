#pragma once

#include <cstdint>
#include <string>

#include "platform/events/Event.h"

namespace platform::events {

// Text from the keyboard or an input method, sent to the focused object (or the stage) and
// bubbling to the stage, like a key event. "textInput" carries committed text (the key-down
// that typed it has been dispatched before it); "textComposition" carries the input method's
// text still being composed, with the part it marks (its cursor or selection) as a start and
// a length in code points. An empty composition ends the one under way. The text is always
// well-formed UTF-8.
class TextEvent : public Event {
    RUNTIME_CLASS(TextEvent)
public:
    static constexpr const char* TEXT_INPUT = "textInput";
    static constexpr const char* TEXT_COMPOSITION = "textComposition";

    TextEvent() { bubbles = true; }

    void construct(const std::string& type_, bool bubbles_ = true, bool cancelable_ = false,
                   const std::string& text_ = "", int32_t compositionStart_ = 0,
                   int32_t compositionLength_ = 0);

    std::string text;
    int32_t compositionStart = 0;
    int32_t compositionLength = 0;

    std::string toString() const override;
};

}  // namespace platform::events
