/*
 * Holds the two analog stick objects of a Logitech pad and publishes its raw ids by name to the
 * runtime. The numeric ids are constants, while the sticks are objects made on first use and
 * shared by all who ask. The accessors, reset and the runtime setters work on the same two static
 * Refs.
 */
#include "voruda/input/gamepad/id/LogitechID.h"

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"

namespace voruda::input::gamepad::id {

using runtime::Ref;

namespace {

// Axes 0 and 1, with 24 to 27 as the ids in its settings. These lie above the highest button id in
// the header, 19, so they collide with none. The header's STICK row repeats the six numbers, and
// both places must agree.
Ref<VorGamepadAnalogStick> makeLogitechIDLeftAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(24, 25, 26, 27);
    return runtime::make<VorGamepadAnalogStick>(0, 1, settings);
}

Ref<VorGamepadAnalogStick> makeLogitechIDRightAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(28, 29, 30, 31);
    return runtime::make<VorGamepadAnalogStick>(2, 3, settings);
}

}  // namespace

// Returns the Ref itself by reference, so assigning through it changes the stick for later
// callers; code that kept a copy still holds the old object.
Ref<VorGamepadAnalogStick>& LogitechID::LEFT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makeLogitechIDLeftAnalogStick();
    return stick;
}

Ref<VorGamepadAnalogStick>& LogitechID::RIGHT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makeLogitechIDRightAnalogStick();
    return stick;
}

// Puts new sticks in place instead of restoring the old ones, so changes made to the old objects
// are dropped with them.
void LogitechID::reset() {
    LEFT_ANALOG_STICK() = makeLogitechIDLeftAnalogStick();
    RIGHT_ANALOG_STICK() = makeLogitechIDRightAnalogStick();
}

runtime::ClassInfo& LogitechID::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.id.LogitechID", &runtime::Object::staticClassInfo());
        i.addStatic("ONE", [] { return runtime::Value(LogitechID::ONE); });
        i.addStatic("TWO", [] { return runtime::Value(LogitechID::TWO); });
        i.addStatic("THREE", [] { return runtime::Value(LogitechID::THREE); });
        i.addStatic("FOUR", [] { return runtime::Value(LogitechID::FOUR); });
        i.addStatic("FIVE", [] { return runtime::Value(LogitechID::FIVE); });
        i.addStatic("SIX", [] { return runtime::Value(LogitechID::SIX); });
        i.addStatic("SEVEN", [] { return runtime::Value(LogitechID::SEVEN); });
        i.addStatic("EIGHT", [] { return runtime::Value(LogitechID::EIGHT); });
        i.addStatic("NINE", [] { return runtime::Value(LogitechID::NINE); });
        i.addStatic("TEN", [] { return runtime::Value(LogitechID::TEN); });
        i.addStatic("LEFT_STICK_CLICK", [] { return runtime::Value(LogitechID::LEFT_STICK_CLICK); });
        i.addStatic("RIGHT_STICK_CLICK", [] { return runtime::Value(LogitechID::RIGHT_STICK_CLICK); });
        i.addStatic("DPAD_UP", [] { return runtime::Value(LogitechID::DPAD_UP); });
        i.addStatic("DPAD_DOWN", [] { return runtime::Value(LogitechID::DPAD_DOWN); });
        i.addStatic("DPAD_LEFT", [] { return runtime::Value(LogitechID::DPAD_LEFT); });
        i.addStatic("DPAD_RIGHT", [] { return runtime::Value(LogitechID::DPAD_RIGHT); });
        i.addStatic("LOGITECH", [] { return runtime::Value(LogitechID::LOGITECH); });
        // Unlike the numbers, the sticks get a setter too. The getter calls the accessor at each
        // read, so after a reset it gives the new stick.
        i.addStatic(
            "LEFT_ANALOG_STICK", [] { return runtime::Value(LogitechID::LEFT_ANALOG_STICK()); },
            [](const runtime::Value& v) { LogitechID::LEFT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        i.addStatic(
            "RIGHT_ANALOG_STICK", [] { return runtime::Value(LogitechID::RIGHT_ANALOG_STICK()); },
            [](const runtime::Value& v) { LogitechID::RIGHT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::id
