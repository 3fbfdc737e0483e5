/*
 * Makes the two analog sticks of an OUYA controller and publishes its ids and sticks by name. Each
 * stick lives in a static inside its accessor, made on first use and returned by reference, so C++
 * code, reset and the by-name setters all work on the same slot.
 */
#include "voruda/input/gamepad/id/OUYAID.h"

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"

namespace voruda::input::gamepad::id {

using runtime::Ref;

namespace {

// The arguments are up 23, down 24, left 25 and right 26, the ids under which the stick's movement
// can be treated as buttons. They lie above the highest plain id of the model, 18.
Ref<VorGamepadAnalogStick> makeOUYAIDLeftAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(23, 24, 25, 26);
    return runtime::make<VorGamepadAnalogStick>(0, 1, settings);
}

// The axes are 11 and 14, not the 2 and 3 that would follow the left stick. As button numbers the
// same values are RIGHT_STICK_CLICK and DPAD_RIGHT, so an axis index must not be compared with a
// button id.
Ref<VorGamepadAnalogStick> makeOUYAIDRightAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(27, 28, 29, 30);
    return runtime::make<VorGamepadAnalogStick>(11, 14, settings);
}

}  // namespace

Ref<VorGamepadAnalogStick>& OUYAID::LEFT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makeOUYAIDLeftAnalogStick();
    return stick;
}

Ref<VorGamepadAnalogStick>& OUYAID::RIGHT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makeOUYAIDRightAnalogStick();
    return stick;
}

// Undoes replacements and changes to both sticks by making new ones from the same numbers. The int
// constants need no reset.
void OUYAID::reset() {
    LEFT_ANALOG_STICK() = makeOUYAIDLeftAnalogStick();
    RIGHT_ANALOG_STICK() = makeOUYAIDRightAnalogStick();
}

// Builds the by-name class on the first call and returns that same object afterwards.
runtime::ClassInfo& OUYAID::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.id.OUYAID", &runtime::Object::staticClassInfo());
        i.addStatic("O", [] { return runtime::Value(OUYAID::O); });
        i.addStatic("U", [] { return runtime::Value(OUYAID::U); });
        i.addStatic("Y", [] { return runtime::Value(OUYAID::Y); });
        i.addStatic("A", [] { return runtime::Value(OUYAID::A); });
        i.addStatic("LB", [] { return runtime::Value(OUYAID::LB); });
        i.addStatic("RB", [] { return runtime::Value(OUYAID::RB); });
        i.addStatic("LEFT_STICK_CLICK", [] { return runtime::Value(OUYAID::LEFT_STICK_CLICK); });
        i.addStatic("RIGHT_STICK_CLICK", [] { return runtime::Value(OUYAID::RIGHT_STICK_CLICK); });
        i.addStatic("HOME", [] { return runtime::Value(OUYAID::HOME); });
        i.addStatic("LEFT_TRIGGER", [] { return runtime::Value(OUYAID::LEFT_TRIGGER); });
        i.addStatic("RIGHT_TRIGGER", [] { return runtime::Value(OUYAID::RIGHT_TRIGGER); });
        i.addStatic("DPAD_LEFT", [] { return runtime::Value(OUYAID::DPAD_LEFT); });
        i.addStatic("DPAD_RIGHT", [] { return runtime::Value(OUYAID::DPAD_RIGHT); });
        i.addStatic("DPAD_DOWN", [] { return runtime::Value(OUYAID::DPAD_DOWN); });
        i.addStatic("DPAD_UP", [] { return runtime::Value(OUYAID::DPAD_UP); });
        i.addStatic("LEFT_TRIGGER_ANALOG", [] { return runtime::Value(OUYAID::LEFT_TRIGGER_ANALOG); });
        i.addStatic("RIGHT_TRIGGER_ANALOG", [] { return runtime::Value(OUYAID::RIGHT_TRIGGER_ANALOG); });
        // Unlike the ints above, a stick has a setter too. Assigning by name replaces the shared
        // stick for C++ callers as well, until reset puts a fresh one back.
        i.addStatic(
            "LEFT_ANALOG_STICK", [] { return runtime::Value(OUYAID::LEFT_ANALOG_STICK()); },
            [](const runtime::Value& v) { OUYAID::LEFT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        i.addStatic(
            "RIGHT_ANALOG_STICK", [] { return runtime::Value(OUYAID::RIGHT_ANALOG_STICK()); },
            [](const runtime::Value& v) { OUYAID::RIGHT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::id
