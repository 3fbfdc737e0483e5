/*
 * Makes the two analog sticks of a PS Vita and publishes its ids and sticks by name. Each accessor
 * holds its stick in a static made on first use; reset and the by-name setters assign to that same
 * slot, so C++ and by-name users share one stick.
 */
#include "voruda/input/gamepad/id/PSVitaID.h"

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"

namespace voruda::input::gamepad::id {

using runtime::Ref;

namespace {

// The direction ids 21 to 24 begin right after DPAD_RIGHT at 20, so a new button id of 21 or more
// would collide with them.
Ref<VorGamepadAnalogStick> makePSVitaIDLeftAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(21, 22, 23, 24);
    return runtime::make<VorGamepadAnalogStick>(0, 1, settings);
}

// Takes the next four ids, up 25 to right 28, so that the two sticks' directions can be told
// apart.
Ref<VorGamepadAnalogStick> makePSVitaIDRightAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(25, 26, 27, 28);
    return runtime::make<VorGamepadAnalogStick>(2, 3, settings);
}

}  // namespace

Ref<VorGamepadAnalogStick>& PSVitaID::LEFT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makePSVitaIDLeftAnalogStick();
    return stick;
}

Ref<VorGamepadAnalogStick>& PSVitaID::RIGHT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makePSVitaIDRightAnalogStick();
    return stick;
}

// Assigns new sticks to the existing slots, so references already taken from the accessors remain
// valid and show the new sticks.
void PSVitaID::reset() {
    LEFT_ANALOG_STICK() = makePSVitaIDLeftAnalogStick();
    RIGHT_ANALOG_STICK() = makePSVitaIDRightAnalogStick();
}

// Runs the registration once and returns the same object on every call.
runtime::ClassInfo& PSVitaID::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.id.PSVitaID", &runtime::Object::staticClassInfo());
        i.addStatic("X", [] { return runtime::Value(PSVitaID::X); });
        i.addStatic("CIRCLE", [] { return runtime::Value(PSVitaID::CIRCLE); });
        i.addStatic("SQUARE", [] { return runtime::Value(PSVitaID::SQUARE); });
        i.addStatic("TRIANGLE", [] { return runtime::Value(PSVitaID::TRIANGLE); });
        i.addStatic("SELECT", [] { return runtime::Value(PSVitaID::SELECT); });
        i.addStatic("START", [] { return runtime::Value(PSVitaID::START); });
        i.addStatic("L", [] { return runtime::Value(PSVitaID::L); });
        i.addStatic("R", [] { return runtime::Value(PSVitaID::R); });
        i.addStatic("DPAD_UP", [] { return runtime::Value(PSVitaID::DPAD_UP); });
        i.addStatic("DPAD_DOWN", [] { return runtime::Value(PSVitaID::DPAD_DOWN); });
        i.addStatic("DPAD_LEFT", [] { return runtime::Value(PSVitaID::DPAD_LEFT); });
        i.addStatic("DPAD_RIGHT", [] { return runtime::Value(PSVitaID::DPAD_RIGHT); });
        // The setter converts the value first and then assigns it to the shared slot, so the
        // change is not limited to by-name users.
        i.addStatic(
            "LEFT_ANALOG_STICK", [] { return runtime::Value(PSVitaID::LEFT_ANALOG_STICK()); },
            [](const runtime::Value& v) { PSVitaID::LEFT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        i.addStatic(
            "RIGHT_ANALOG_STICK", [] { return runtime::Value(PSVitaID::RIGHT_ANALOG_STICK()); },
            [](const runtime::Value& v) { PSVitaID::RIGHT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::id
