/*
 * Registers the controller event with the runtime and fills one from arguments, the three common
 * fields through Event::construct and the rest here.
 */
#include "platform/events/JoystickEvent.h"

#include "runtime/ClassBuilder.h"

namespace platform::events {

runtime::ClassInfo& JoystickEvent::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.events.JoystickEvent", &Event::staticClassInfo());
        runtime::ClassBuilder<JoystickEvent>(i)
            .field("device", &JoystickEvent::device)
            .field("id", &JoystickEvent::id)
            .field("x", &JoystickEvent::x)
            .field("y", &JoystickEvent::y)
            .field("z", &JoystickEvent::z)
            .constructor<std::string, bool, bool, int32_t, int32_t, double, double, double>();
        return i;
    }();
    return info;
}

// axis has no parameter and keeps its contents, empty on a fresh event, so the values of an axis
// move have to be stored in it separately.
void JoystickEvent::construct(const std::string& type_, bool bubbles_, bool cancelable_,
                              int32_t device_, int32_t id_, double x_, double y_, double z_) {
    Event::construct(type_, bubbles_, cancelable_);
    device = device_;
    id = id_;
    x = x_;
    y = y_;
    z = z_;
}

}  // namespace platform::events
