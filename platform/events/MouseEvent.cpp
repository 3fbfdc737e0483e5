/*
 * Registers the mouse event with the runtime, fills one from arguments and prints it for reading.
 * The common fields go through Event::construct, the mouse's own are set here.
 */
#include "platform/events/MouseEvent.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"

namespace platform::events {

runtime::ClassInfo& MouseEvent::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.events.MouseEvent", &Event::staticClassInfo());
        // The constructor types follow construct's parameters in order: the local position, the
        // related object, four flags, then delta.
        runtime::ClassBuilder<MouseEvent>(i)
            .field("localX", &MouseEvent::localX)
            .field("localY", &MouseEvent::localY)
            .field("stageX", &MouseEvent::stageX)
            .field("stageY", &MouseEvent::stageY)
            .field("ctrlKey", &MouseEvent::ctrlKey)
            .field("altKey", &MouseEvent::altKey)
            .field("shiftKey", &MouseEvent::shiftKey)
            .field("buttonDown", &MouseEvent::buttonDown)
            .field("delta", &MouseEvent::delta)
            .constructor<std::string, bool, bool, double, double, runtime::Ref<runtime::Object>,
                         bool, bool, bool, bool, int32_t>();
        return i;
    }();
    return info;
}

// stageX and stageY have no parameters and are left as they were, so stage coordinates have to be
// stored in the fields separately. The four flags share a type, so swapped arguments still
// compile: the order is ctrl, alt, shift, button.
void MouseEvent::construct(const std::string& type_, bool bubbles_, bool cancelable_,
                           double localX_, double localY_,
                           runtime::Ref<runtime::Object> relatedObject_, bool ctrlKey_,
                           bool altKey_, bool shiftKey_, bool buttonDown_, int32_t delta_) {
    Event::construct(type_, bubbles_, cancelable_);
    localX = localX_;
    localY = localY_;
    relatedObject = std::move(relatedObject_);
    ctrlKey = ctrlKey_;
    altKey = altKey_;
    shiftKey = shiftKey_;
    buttonDown = buttonDown_;
    delta = delta_;
}

// Prints both positions and delta; the flags and relatedObject are left out.
std::string MouseEvent::toString() const {
    return "[MouseEvent type=\"" + type + "\" localX=" + runtime::Num::format(localX) +
           " localY=" + runtime::Num::format(localY) + " stageX=" + runtime::Num::format(stageX) +
           " stageY=" + runtime::Num::format(stageY) + " delta=" + std::to_string(delta) + "]";
}

}  // namespace platform::events
