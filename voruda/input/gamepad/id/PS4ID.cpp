/*
 * Makes the two analog sticks of a PS4 controller and publishes its ids and sticks by name. The
 * accessors own the sticks as function-local statics and return them by reference; reset and the
 * by-name setters write through that reference, so a replacement reaches whoever asks the accessor
 * next.
 */
#include "voruda/input/gamepad/id/PS4ID.h"

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"

namespace voruda::input::gamepad::id {

using runtime::Ref;

namespace {

// Up, down, left and right are 27 to 30, which leaves them above the last button id, DPAD_UP at
// 18.
Ref<VorGamepadAnalogStick> makePS4IDLeftAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(27, 28, 29, 30);
    return runtime::make<VorGamepadAnalogStick>(0, 1, settings);
}

// The axes are 2 and 5 because 3 and 4, which lie between them, belong to L2 and R2. Passing 2 and
// 3 would make the left trigger move this stick vertically.
Ref<VorGamepadAnalogStick> makePS4IDRightAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(31, 32, 33, 34);
    return runtime::make<VorGamepadAnalogStick>(2, 5, settings);
}

}  // namespace

Ref<VorGamepadAnalogStick>& PS4ID::LEFT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makePS4IDLeftAnalogStick();
    return stick;
}

Ref<VorGamepadAnalogStick>& PS4ID::RIGHT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makePS4IDRightAnalogStick();
    return stick;
}

// Both slots receive new sticks, so settings changed on the old ones are lost along with any
// replacement made by name.
void PS4ID::reset() {
    LEFT_ANALOG_STICK() = makePS4IDLeftAnalogStick();
    RIGHT_ANALOG_STICK() = makePS4IDRightAnalogStick();
}

// The class info is filled in once, on the first call; its getters run later, at each read.
runtime::ClassInfo& PS4ID::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.id.PS4ID", &runtime::Object::staticClassInfo());
        i.addStatic("SQUARE", [] { return runtime::Value(PS4ID::SQUARE); });
        i.addStatic("X", [] { return runtime::Value(PS4ID::X); });
        i.addStatic("CIRCLE", [] { return runtime::Value(PS4ID::CIRCLE); });
        i.addStatic("TRIANGLE", [] { return runtime::Value(PS4ID::TRIANGLE); });
        i.addStatic("L1", [] { return runtime::Value(PS4ID::L1); });
        i.addStatic("R1", [] { return runtime::Value(PS4ID::R1); });
        i.addStatic("SHARE", [] { return runtime::Value(PS4ID::SHARE); });
        i.addStatic("OPTIONS", [] { return runtime::Value(PS4ID::OPTIONS); });
        i.addStatic("LEFT_STICK_CLICK", [] { return runtime::Value(PS4ID::LEFT_STICK_CLICK); });
        i.addStatic("RIGHT_STICK_CLICK", [] { return runtime::Value(PS4ID::RIGHT_STICK_CLICK); });
        i.addStatic("PS", [] { return runtime::Value(PS4ID::PS); });
        i.addStatic("TOUCHPAD_CLICK", [] { return runtime::Value(PS4ID::TOUCHPAD_CLICK); });
        // L2 yields 3 and R2 yields 4, the same ints as TRIANGLE and L1. The value does not say
        // that it is an axis, so the reader has to know which kind of input the name stands for.
        i.addStatic("L2", [] { return runtime::Value(PS4ID::L2); });
        i.addStatic("R2", [] { return runtime::Value(PS4ID::R2); });
        i.addStatic("DPAD_LEFT", [] { return runtime::Value(PS4ID::DPAD_LEFT); });
        i.addStatic("DPAD_RIGHT", [] { return runtime::Value(PS4ID::DPAD_RIGHT); });
        i.addStatic("DPAD_DOWN", [] { return runtime::Value(PS4ID::DPAD_DOWN); });
        i.addStatic("DPAD_UP", [] { return runtime::Value(PS4ID::DPAD_UP); });
        // Reads go through the accessor each time, so a stick assigned by the setter is the one
        // the next read returns.
        i.addStatic(
            "LEFT_ANALOG_STICK", [] { return runtime::Value(PS4ID::LEFT_ANALOG_STICK()); },
            [](const runtime::Value& v) { PS4ID::LEFT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        i.addStatic(
            "RIGHT_ANALOG_STICK", [] { return runtime::Value(PS4ID::RIGHT_ANALOG_STICK()); },
            [](const runtime::Value& v) { PS4ID::RIGHT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::id
