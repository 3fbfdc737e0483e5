/*
 * Registers the keyboard event with the runtime, fills one from arguments and prints it for
 * reading.
 */
#include "platform/events/KeyboardEvent.h"

#include "runtime/ClassBuilder.h"

namespace platform::events {

runtime::ClassInfo& KeyboardEvent::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.events.KeyboardEvent", &Event::staticClassInfo());
        runtime::ClassBuilder<KeyboardEvent>(i)
            .field("charCode", &KeyboardEvent::charCode)
            .field("keyCode", &KeyboardEvent::keyCode)
            .field("keyLocation", &KeyboardEvent::keyLocation)
            .field("ctrlKey", &KeyboardEvent::ctrlKey)
            .field("altKey", &KeyboardEvent::altKey)
            .field("shiftKey", &KeyboardEvent::shiftKey)
            .constructor<std::string, bool, bool, int32_t, int32_t, int32_t, bool, bool, bool>();
        return i;
    }();
    return info;
}

// The three integers and the three flags each share a type, so swapped arguments still compile;
// the order is what tells them apart. commandKey has no parameter and keeps its value, false on a
// fresh event.
void KeyboardEvent::construct(const std::string& type_, bool bubbles_, bool cancelable_,
                              int32_t charCode_, int32_t keyCode_, int32_t keyLocation_,
                              bool ctrlKey_, bool altKey_, bool shiftKey_) {
    Event::construct(type_, bubbles_, cancelable_);
    charCode = charCode_;
    keyCode = keyCode_;
    keyLocation = keyLocation_;
    ctrlKey = ctrlKey_;
    altKey = altKey_;
    shiftKey = shiftKey_;
}

// Gives for example [KeyboardEvent type="keyDown" charCode=97 keyCode=65]; the key location and
// the modifier flags are left out.
std::string KeyboardEvent::toString() const {
    return "[KeyboardEvent type=\"" + type + "\" charCode=" + std::to_string(charCode) +
           " keyCode=" + std::to_string(keyCode) + "]";
}

}  // namespace platform::events
