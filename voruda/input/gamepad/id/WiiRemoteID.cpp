/*
 * Builds the default sticks of the Wii Remote id class and publishes its ids by name to the
 * runtime. A stick lives in a function-local static that its factory fills on first use, and the
 * getter hands that slot out by reference, so reset() and the by-name setters replace what later
 * callers see. First use and reset() go through the same factories, which keeps the two sets of
 * defaults equal. The numeric ids are registered with a getter alone and so can be read by name
 * but not written, while the three sticks have a setter too.
 */
#include "voruda/input/gamepad/id/WiiRemoteID.h"

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"

namespace voruda::input::gamepad::id {

using runtime::Ref;

namespace {

// Describes the d-pad as a stick on axes 0 and 1 whose directions carry the raw ids 14, 15, 16 and
// 17, the numbers the header gives REMOTE_DPAD_UP, DOWN, LEFT and RIGHT. Unlike the two factories
// below, it adds a threshold and a mode to the settings.
Ref<VorGamepadAnalogStick> makeWiiRemoteIDRemoteDpad() {
    auto settings = VorGamepadAnalogStick::settings(14, 15, 16, 17);
    // Both entries go in by string key, so the compiler does not notice a misspelt name. They are
    // written before the stick is made, so that its constructor finds the settings complete.
    settings.asAnonObject()->set("threshold", runtime::Value(0.5));
    settings.asAnonObject()->set("mode", runtime::toValue(VorAnalogToDigitalMode::ONLY_DIGITAL));
    return runtime::make<VorGamepadAnalogStick>(0, 1, settings);
}

// Shares axes 0 and 1 with the d-pad stick, but its directions have the ids 32 to 35. Those lie
// above the highest button id in the header, 31, so a direction of this stick is not mistaken for
// a button or for the d-pad's 14 to 17.
Ref<VorGamepadAnalogStick> makeWiiRemoteIDLeftAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(32, 33, 34, 35);
    return runtime::make<VorGamepadAnalogStick>(0, 1, settings);
}

// The direction ids 36 to 39 follow straight on from the left stick's 32 to 35. Axes 2 and 3 are
// also the numbers of the tilt ids in the header.
Ref<VorGamepadAnalogStick> makeWiiRemoteIDRightAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(36, 37, 38, 39);
    return runtime::make<VorGamepadAnalogStick>(2, 3, settings);
}

}  // namespace

// Returns the slot itself, not a copy of the reference in it: assigning to the result changes the
// stick for later callers. The factory runs once, on the first call.
Ref<VorGamepadAnalogStick>& WiiRemoteID::REMOTE_DPAD() {
    static Ref<VorGamepadAnalogStick> stick = makeWiiRemoteIDRemoteDpad();
    return stick;
}

// Being built on first call, the stick does not depend on the order in which global objects of
// different source files are initialised.
Ref<VorGamepadAnalogStick>& WiiRemoteID::LEFT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makeWiiRemoteIDLeftAnalogStick();
    return stick;
}

// Code that copies the returned Ref keeps the stick it got, even after the slot is given another
// one; code that calls again gets the current stick.
Ref<VorGamepadAnalogStick>& WiiRemoteID::RIGHT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makeWiiRemoteIDRightAnalogStick();
    return stick;
}

// Puts newly made default sticks into the slots, which drops any stick assigned by name. Sticks
// that other code still holds are not altered, they are just no longer the ones the getters
// return. The order of the three lines does not matter, as no factory reads another slot.
void WiiRemoteID::reset() {
    REMOTE_DPAD() = makeWiiRemoteIDRemoteDpad();
    LEFT_ANALOG_STICK() = makeWiiRemoteIDLeftAnalogStick();
    RIGHT_ANALOG_STICK() = makeWiiRemoteIDRightAnalogStick();
}

// The table is filled once, by the lambda that initialises the static, and later calls return the
// same object. The entries are written by hand, so an id added to the header's list also needs a
// line here to be found by name under this table.
runtime::ClassInfo& WiiRemoteID::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.id.WiiRemoteID", &runtime::Object::staticClassInfo());
        i.addStatic("REMOTE_ONE", [] { return runtime::Value(WiiRemoteID::REMOTE_ONE); });
        i.addStatic("REMOTE_TWO", [] { return runtime::Value(WiiRemoteID::REMOTE_TWO); });
        i.addStatic("REMOTE_A", [] { return runtime::Value(WiiRemoteID::REMOTE_A); });
        i.addStatic("REMOTE_B", [] { return runtime::Value(WiiRemoteID::REMOTE_B); });
        i.addStatic("REMOTE_PLUS", [] { return runtime::Value(WiiRemoteID::REMOTE_PLUS); });
        i.addStatic("REMOTE_MINUS", [] { return runtime::Value(WiiRemoteID::REMOTE_MINUS); });
        i.addStatic("REMOTE_HOME", [] { return runtime::Value(WiiRemoteID::REMOTE_HOME); });
        i.addStatic("NUNCHUK_A", [] { return runtime::Value(WiiRemoteID::NUNCHUK_A); });
        i.addStatic("NUNCHUK_B", [] { return runtime::Value(WiiRemoteID::NUNCHUK_B); });
        i.addStatic("NUNCHUK_C", [] { return runtime::Value(WiiRemoteID::NUNCHUK_C); });
        i.addStatic("NUNCHUK_Z", [] { return runtime::Value(WiiRemoteID::NUNCHUK_Z); });
        i.addStatic("NUNCHUK_ONE", [] { return runtime::Value(WiiRemoteID::NUNCHUK_ONE); });
        i.addStatic("NUNCHUK_TWO", [] { return runtime::Value(WiiRemoteID::NUNCHUK_TWO); });
        i.addStatic("NUNCHUK_PLUS", [] { return runtime::Value(WiiRemoteID::NUNCHUK_PLUS); });
        i.addStatic("NUNCHUK_MINUS", [] { return runtime::Value(WiiRemoteID::NUNCHUK_MINUS); });
        i.addStatic("NUNCHUK_HOME", [] { return runtime::Value(WiiRemoteID::NUNCHUK_HOME); });
        i.addStatic("CLASSIC_A", [] { return runtime::Value(WiiRemoteID::CLASSIC_A); });
        i.addStatic("CLASSIC_B", [] { return runtime::Value(WiiRemoteID::CLASSIC_B); });
        i.addStatic("CLASSIC_Y", [] { return runtime::Value(WiiRemoteID::CLASSIC_Y); });
        i.addStatic("CLASSIC_X", [] { return runtime::Value(WiiRemoteID::CLASSIC_X); });
        i.addStatic("CLASSIC_L", [] { return runtime::Value(WiiRemoteID::CLASSIC_L); });
        i.addStatic("CLASSIC_R", [] { return runtime::Value(WiiRemoteID::CLASSIC_R); });
        i.addStatic("CLASSIC_ZL", [] { return runtime::Value(WiiRemoteID::CLASSIC_ZL); });
        i.addStatic("CLASSIC_ZR", [] { return runtime::Value(WiiRemoteID::CLASSIC_ZR); });
        i.addStatic("CLASSIC_START", [] { return runtime::Value(WiiRemoteID::CLASSIC_START); });
        i.addStatic("CLASSIC_SELECT", [] { return runtime::Value(WiiRemoteID::CLASSIC_SELECT); });
        i.addStatic("CLASSIC_HOME", [] { return runtime::Value(WiiRemoteID::CLASSIC_HOME); });
        i.addStatic("CLASSIC_ONE", [] { return runtime::Value(WiiRemoteID::CLASSIC_ONE); });
        i.addStatic("CLASSIC_TWO", [] { return runtime::Value(WiiRemoteID::CLASSIC_TWO); });
        // Axis indices and button numbers overlap: REMOTE_TILT_PITCH gives 2, as REMOTE_A does. A
        // caller has to know from the name which kind of number it has read.
        i.addStatic("REMOTE_TILT_PITCH", [] { return runtime::Value(WiiRemoteID::REMOTE_TILT_PITCH); });
        i.addStatic("REMOTE_TILT_ROLL", [] { return runtime::Value(WiiRemoteID::REMOTE_TILT_ROLL); });
        i.addStatic("NUNCHUK_TILT_PITCH", [] { return runtime::Value(WiiRemoteID::NUNCHUK_TILT_PITCH); });
        i.addStatic("NUNCHUK_TILT_ROLL", [] { return runtime::Value(WiiRemoteID::NUNCHUK_TILT_ROLL); });
        i.addStatic("REMOTE_NULL_AXIS", [] { return runtime::Value(WiiRemoteID::REMOTE_NULL_AXIS); });
        i.addStatic("NUNCHUK_NULL_AXIS", [] { return runtime::Value(WiiRemoteID::NUNCHUK_NULL_AXIS); });
        i.addStatic("LEFT_TRIGGER_FAKE", [] { return runtime::Value(WiiRemoteID::LEFT_TRIGGER_FAKE); });
        i.addStatic("RIGHT_TRIGGER_FAKE", [] { return runtime::Value(WiiRemoteID::RIGHT_TRIGGER_FAKE); });
        // The four directions repeat the numbers passed to settings() in
        // makeWiiRemoteIDRemoteDpad(), so the two places have to change together. REMOTE_DPAD_X
        // and REMOTE_DPAD_Y, 18 and 19, are not part of that stick, which is made with axes 0 and
        // 1.
        i.addStatic("REMOTE_DPAD_UP", [] { return runtime::Value(WiiRemoteID::REMOTE_DPAD_UP); });
        i.addStatic("REMOTE_DPAD_DOWN", [] { return runtime::Value(WiiRemoteID::REMOTE_DPAD_DOWN); });
        i.addStatic("REMOTE_DPAD_LEFT", [] { return runtime::Value(WiiRemoteID::REMOTE_DPAD_LEFT); });
        i.addStatic("REMOTE_DPAD_RIGHT", [] { return runtime::Value(WiiRemoteID::REMOTE_DPAD_RIGHT); });
        i.addStatic("REMOTE_DPAD_X", [] { return runtime::Value(WiiRemoteID::REMOTE_DPAD_X); });
        i.addStatic("REMOTE_DPAD_Y", [] { return runtime::Value(WiiRemoteID::REMOTE_DPAD_Y); });
        i.addStatic("CLASSIC_DPAD_DOWN", [] { return runtime::Value(WiiRemoteID::CLASSIC_DPAD_DOWN); });
        i.addStatic("CLASSIC_DPAD_UP", [] { return runtime::Value(WiiRemoteID::CLASSIC_DPAD_UP); });
        i.addStatic("CLASSIC_DPAD_LEFT", [] { return runtime::Value(WiiRemoteID::CLASSIC_DPAD_LEFT); });
        i.addStatic("CLASSIC_DPAD_RIGHT", [] { return runtime::Value(WiiRemoteID::CLASSIC_DPAD_RIGHT); });
        i.addStatic("NUNCHUK_DPAD_DOWN", [] { return runtime::Value(WiiRemoteID::NUNCHUK_DPAD_DOWN); });
        i.addStatic("NUNCHUK_DPAD_UP", [] { return runtime::Value(WiiRemoteID::NUNCHUK_DPAD_UP); });
        i.addStatic("NUNCHUK_DPAD_LEFT", [] { return runtime::Value(WiiRemoteID::NUNCHUK_DPAD_LEFT); });
        i.addStatic("NUNCHUK_DPAD_RIGHT", [] { return runtime::Value(WiiRemoteID::NUNCHUK_DPAD_RIGHT); });
        // A stick is read through its getter at the time of the request, so a by-name read after
        // reset() or an assignment yields the current stick. The second lambda is the setter: it
        // converts the value to a stick reference and stores it in the shared slot, where it stays
        // until the next write or reset().
        i.addStatic(
            "REMOTE_DPAD", [] { return runtime::Value(WiiRemoteID::REMOTE_DPAD()); },
            [](const runtime::Value& v) { WiiRemoteID::REMOTE_DPAD() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        i.addStatic(
            "LEFT_ANALOG_STICK", [] { return runtime::Value(WiiRemoteID::LEFT_ANALOG_STICK()); },
            [](const runtime::Value& v) { WiiRemoteID::LEFT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        i.addStatic(
            "RIGHT_ANALOG_STICK", [] { return runtime::Value(WiiRemoteID::RIGHT_ANALOG_STICK()); },
            [](const runtime::Value& v) { WiiRemoteID::RIGHT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::id
