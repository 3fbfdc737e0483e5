/*
 * Describes the uncaught-error event to the runtime and fills it from the error's value, text and
 * call stack.
 */
#include "platform/events/UncaughtErrorEvent.h"

#include "runtime/ClassBuilder.h"

namespace platform::events {

runtime::ClassInfo& UncaughtErrorEvent::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.events.UncaughtErrorEvent", &Event::staticClassInfo());
        // Only error and text are registered as fields here; stack is a plain C++ member.
        runtime::ClassBuilder<UncaughtErrorEvent>(i)
            .field("error", &UncaughtErrorEvent::error)
            .field("text", &UncaughtErrorEvent::text);
        return i;
    }();
    return info;
}

void UncaughtErrorEvent::construct(runtime::Value error_, std::string text_, std::string stack_) {
    // The type is fixed, and the event both bubbles and can be cancelled.
    Event::construct(UNCAUGHT_ERROR, true, true);
    error = std::move(error_);
    text = std::move(text_);
    stack = std::move(stack_);
}

}  // namespace platform::events
