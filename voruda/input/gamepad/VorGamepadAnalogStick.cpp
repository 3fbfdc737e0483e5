/*
 * Fills a stick from two axis indices and an optional settings record, builds such a record from
 * four direction ids, and publishes the fields by name to the runtime's reflection. The record
 * made by settings() uses the member names that construct reads, so it can be handed straight to
 * it. It carries no mode or threshold, and those two then take their defaults.
 */
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::input::gamepad {

using runtime::Value;

void VorGamepadAnalogStick::construct(int32_t x_, int32_t y_, const Value& settings_) {
    mode = VorAnalogToDigitalMode::BOTH;
    digitalThreshold = 0.5;
    x = x_;
    rawUp = rawDown = rawLeft = rawRight = -1;
    y = y_;
    // Without a record the direction ids stay -1, so the stick's axes name no buttons to press.
    if (settings_.isNull()) return;
    // Asking hasField first turns an absent member into a null Value, so absent and null members
    // share the default branch below.
    auto member = [&](const char* name) {
        return runtime::Reflect::hasField(settings_, name) ? runtime::Reflect::field(settings_, name) : Value();
    };
    Value v = member("mode");
    mode = v.isNull() ? VorAnalogToDigitalMode::BOTH : runtime::fromValue<VorAnalogToDigitalMode>(v);
    v = member("up");
    rawUp = v.isNull() ? -1 : v.asInt();
    v = member("down");
    rawDown = v.isNull() ? -1 : v.asInt();
    v = member("left");
    rawLeft = v.isNull() ? -1 : v.asInt();
    v = member("right");
    rawRight = v.isNull() ? -1 : v.asInt();
    v = member("threshold");
    digitalThreshold = v.isNull() ? 0.5 : v.asFloat();
}

// For example, settings(11, 12, 13, 14) passed to construct gives rawUp 11, rawDown 12, rawLeft 13
// and rawRight 14, with mode BOTH and threshold 0.5.
Value VorGamepadAnalogStick::settings(int32_t up, int32_t down, int32_t left, int32_t right) {
    auto record = runtime::AnonObject::make();
    record->set("up", Value(up));
    record->set("down", Value(down));
    record->set("left", Value(left));
    record->set("right", Value(right));
    return Value(record);
}

std::string VorGamepadAnalogStick::toString() const {
    using util::LabelValuePair;
    return util::VorStringUtil::getDebugString(
        {LabelValuePair::weak("x", Value(x)), LabelValuePair::weak("y", Value(y)),
         LabelValuePair::weak("rawUp", Value(rawUp)), LabelValuePair::weak("rawDown", Value(rawDown)),
         LabelValuePair::weak("rawLeft", Value(rawLeft)), LabelValuePair::weak("rawRight", Value(rawRight)),
         LabelValuePair::weak("digitalThreshold", Value(digitalThreshold)),
         LabelValuePair::weak("mode", runtime::toValue(mode))});
}

runtime::ClassInfo& VorGamepadAnalogStick::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.VorGamepadAnalogStick", &runtime::Object::staticClassInfo());
        // The strings are the names that lookup by name sees; renaming a C++ member leaves them
        // unchanged, so both must be edited together.
        runtime::ClassBuilder<VorGamepadAnalogStick>(i)
            .field("x", &VorGamepadAnalogStick::x)
            .field("y", &VorGamepadAnalogStick::y)
            .field("rawUp", &VorGamepadAnalogStick::rawUp)
            .field("rawDown", &VorGamepadAnalogStick::rawDown)
            .field("rawLeft", &VorGamepadAnalogStick::rawLeft)
            .field("rawRight", &VorGamepadAnalogStick::rawRight)
            .field("digitalThreshold", &VorGamepadAnalogStick::digitalThreshold)
            .field("mode", &VorGamepadAnalogStick::mode)
            .method("toString", &VorGamepadAnalogStick::toString)
            .constructor<int32_t, int32_t, Value>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad
