/*
 * Registers the base event with the runtime and prepares event objects for dispatch. construct
 * fills the three public fields, while beginDispatch resets the private state that the dispatcher
 * and the listeners' stop and prevent calls then change.
 */
#include "platform/events/Event.h"

#include "runtime/ClassBuilder.h"

namespace platform::events {

runtime::ClassInfo& Event::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.events.Event", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<Event>(i)
            .field("type", &Event::type)
            .field("bubbles", &Event::bubbles)
            .field("cancelable", &Event::cancelable)
            .method("stopPropagation", &Event::stopPropagation)
            .method("stopImmediatePropagation", &Event::stopImmediatePropagation)
            .method("preventDefault", &Event::preventDefault)
            .method("isDefaultPrevented", &Event::isDefaultPrevented)
            .constructor<std::string, bool, bool>();
        return i;
    }();
    return info;
}

void Event::construct(const std::string& type_, bool bubbles_, bool cancelable_) {
    type = type_;
    bubbles = bubbles_;
    cancelable = cancelable_;
}

// Runs before the first listener, so one event object can be dispatched again: a stop flag left
// set would end the new dispatch after its first object, and prevented_ left set would make
// dispatchEvent return false.
void Event::beginDispatch(EventDispatcher* target) {
    target_ = target;
    currentTarget_ = nullptr;
    eventPhase_ = EventPhase::NONE;
    stopped_ = false;
    stoppedImmediately_ = false;
    prevented_ = false;
}

std::string Event::toString() const {
    return "[Event type=\"" + type + "\" bubbles=" + (bubbles ? "true" : "false") +
           " cancelable=" + (cancelable ? "true" : "false") + "]";
}

}  // namespace platform::events
