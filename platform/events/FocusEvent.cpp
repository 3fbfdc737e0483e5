/*
 * Registers the focus event with the runtime as a child of Event and fills one from arguments, the
 * common fields through Event::construct.
 */
#include "platform/events/FocusEvent.h"

#include "runtime/ClassBuilder.h"

namespace platform::events {

runtime::ClassInfo& FocusEvent::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.events.FocusEvent", &Event::staticClassInfo());
        // The constructor types follow construct's parameters one for one, relatedObject_ being
        // the fourth.
        runtime::ClassBuilder<FocusEvent>(i)
            .field("shiftKey", &FocusEvent::shiftKey)
            .field("keyCode", &FocusEvent::keyCode)
            .constructor<std::string, bool, bool, runtime::Ref<runtime::Object>, bool, int32_t>();
        return i;
    }();
    return info;
}

void FocusEvent::construct(const std::string& type_, bool bubbles_, bool cancelable_,
                           runtime::Ref<runtime::Object> relatedObject_, bool shiftKey_,
                           int32_t keyCode_) {
    Event::construct(type_, bubbles_, cancelable_);
    // The parameter is already this call's own reference, so it is moved on rather than copied.
    relatedObject = std::move(relatedObject_);
    shiftKey = shiftKey_;
    keyCode = keyCode_;
}

}  // namespace platform::events
