/*
 * Registers the text event's fields and constructor with the runtime's class system, and fills and
 * prints the event.
 */
#include "platform/events/TextEvent.h"

#include "runtime/ClassBuilder.h"

namespace platform::events {

runtime::ClassInfo& TextEvent::staticClassInfo() {
    // The description is built on the first call and shared afterwards. Asking Event for its own
    // inside the initializer ensures that the parent's exists first.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.events.TextEvent", &Event::staticClassInfo());
        // The constructor's type list follows construct's parameters in order; change the two
        // together.
        runtime::ClassBuilder<TextEvent>(i)
            .field("text", &TextEvent::text)
            .field("compositionStart", &TextEvent::compositionStart)
            .field("compositionLength", &TextEvent::compositionLength)
            .constructor<std::string, bool, bool, std::string, int32_t, int32_t>();
        return i;
    }();
    return info;
}

void TextEvent::construct(const std::string& type_, bool bubbles_, bool cancelable_,
                          const std::string& text_, int32_t compositionStart_,
                          int32_t compositionLength_) {
    Event::construct(type_, bubbles_, cancelable_);
    text = text_;
    compositionStart = compositionStart_;
    compositionLength = compositionLength_;
}

std::string TextEvent::toString() const {
    // The text goes in unescaped, so quotes or line breaks in it appear as they are.
    return "[TextEvent type=\"" + type + "\" text=\"" + text + "\" compositionStart=" +
           std::to_string(compositionStart) + " compositionLength=" +
           std::to_string(compositionLength) + "]";
}

}  // namespace platform::events
