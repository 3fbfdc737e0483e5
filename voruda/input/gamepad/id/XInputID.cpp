/*
 * Makes the two default sticks of the XInput id class and registers its ids by name. A stick is
 * created when its getter is first called and then stays in a static slot, which reset() and the
 * by-name setters overwrite through the returned reference. The button and trigger numbers have no
 * setter, so reset() has only the sticks to restore.
 */
#include "voruda/input/gamepad/id/XInputID.h"

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"

namespace voruda::input::gamepad::id {

using runtime::Ref;

namespace {

// The direction ids 21 to 24 lie above the highest button number, 14, and so cannot be confused
// with a button.
Ref<VorGamepadAnalogStick> makeXInputIDLeftAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(21, 22, 23, 24);
    return runtime::make<VorGamepadAnalogStick>(0, 1, settings);
}

// Uses axes 3 and 4 because 2 and 5 belong to the triggers; with 2 and 3, as on the Wii Remote,
// the left trigger would act as this stick's first axis. The direction ids continue after the left
// stick's 24.
Ref<VorGamepadAnalogStick> makeXInputIDRightAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(25, 26, 27, 28);
    return runtime::make<VorGamepadAnalogStick>(3, 4, settings);
}

}  // namespace

Ref<VorGamepadAnalogStick>& XInputID::LEFT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makeXInputIDLeftAnalogStick();
    return stick;
}

Ref<VorGamepadAnalogStick>& XInputID::RIGHT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makeXInputIDRightAnalogStick();
    return stick;
}

// Replaces the sticks instead of editing them, so a stick that was changed in place is also back
// to its defaults for callers who fetch it again.
void XInputID::reset() {
    LEFT_ANALOG_STICK() = makeXInputIDLeftAnalogStick();
    RIGHT_ANALOG_STICK() = makeXInputIDRightAnalogStick();
}

// Filled on the first call and shared afterwards. The strings are the names by which a lookup
// finds the ids, independent of the C++ identifiers beside them.
runtime::ClassInfo& XInputID::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.id.XInputID", &runtime::Object::staticClassInfo());
        i.addStatic("A", [] { return runtime::Value(XInputID::A); });
        i.addStatic("B", [] { return runtime::Value(XInputID::B); });
        i.addStatic("X", [] { return runtime::Value(XInputID::X); });
        i.addStatic("Y", [] { return runtime::Value(XInputID::Y); });
        i.addStatic("LB", [] { return runtime::Value(XInputID::LB); });
        i.addStatic("RB", [] { return runtime::Value(XInputID::RB); });
        i.addStatic("BACK", [] { return runtime::Value(XInputID::BACK); });
        i.addStatic("START", [] { return runtime::Value(XInputID::START); });
        i.addStatic("LEFT_STICK_CLICK", [] { return runtime::Value(XInputID::LEFT_STICK_CLICK); });
        i.addStatic("RIGHT_STICK_CLICK", [] { return runtime::Value(XInputID::RIGHT_STICK_CLICK); });
        i.addStatic("GUIDE", [] { return runtime::Value(XInputID::GUIDE); });
        i.addStatic("DPAD_UP", [] { return runtime::Value(XInputID::DPAD_UP); });
        i.addStatic("DPAD_DOWN", [] { return runtime::Value(XInputID::DPAD_DOWN); });
        i.addStatic("DPAD_LEFT", [] { return runtime::Value(XInputID::DPAD_LEFT); });
        i.addStatic("DPAD_RIGHT", [] { return runtime::Value(XInputID::DPAD_RIGHT); });
        // The triggers are axis indices: LEFT_TRIGGER gives 2 and RIGHT_TRIGGER gives 5, the same
        // numbers as the buttons X and RB.
        i.addStatic("LEFT_TRIGGER", [] { return runtime::Value(XInputID::LEFT_TRIGGER); });
        i.addStatic("RIGHT_TRIGGER", [] { return runtime::Value(XInputID::RIGHT_TRIGGER); });
        // The sticks take a second lambda for writing, which puts the converted reference into the
        // slot that C++ callers use as well.
        i.addStatic(
            "LEFT_ANALOG_STICK", [] { return runtime::Value(XInputID::LEFT_ANALOG_STICK()); },
            [](const runtime::Value& v) { XInputID::LEFT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        i.addStatic(
            "RIGHT_ANALOG_STICK", [] { return runtime::Value(XInputID::RIGHT_ANALOG_STICK()); },
            [](const runtime::Value& v) { XInputID::RIGHT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::id
