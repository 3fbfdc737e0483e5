/*
 * Makes the analog sticks of a Wii Remote behind a Mayflash adapter and publishes the model's ids
 * and sticks by name. A stick starts in its make function, is kept in a function-local static
 * inside its accessor, and is handed out by reference. That static is the one shared state: C++
 * callers, reset and the by-name getters and setters all go through the accessor, so a stick
 * replaced by one route is what the others see from then on. No set-up call is needed, since both
 * the sticks and the class info are made on first use.
 */
#include "voruda/input/gamepad/id/MayflashWiiRemoteID.h"

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"

namespace voruda::input::gamepad::id {

using runtime::Ref;

namespace {

// The direction ids go in as up 22, down 23, left 24, right 25, and the axes are 0 and 1. The left
// analog stick reads the same two axes, so the separate direction ids are what keeps the two
// apart.
Ref<VorGamepadAnalogStick> makeMayflashWiiRemoteIDRemoteDpad() {
    auto settings = VorGamepadAnalogStick::settings(22, 23, 24, 25);
    // The two overrides must be in the settings before the stick is constructed from them below.
    // With a threshold of 0.5 a direction counts from half the axis travel.
    settings.asAnonObject()->set("threshold", runtime::Value(0.5));
    settings.asAnonObject()->set("mode", runtime::toValue(VorAnalogToDigitalMode::ONLY_DIGITAL));
    return runtime::make<VorGamepadAnalogStick>(0, 1, settings);
}

// Shares axes 0 and 1 with the remote's d-pad but keeps the settings as they come, without the
// digital-only mode. Its ids 26 to 29 start just past the d-pad's 22 to 25, so pushing up is 26
// here and 22 there.
Ref<VorGamepadAnalogStick> makeMayflashWiiRemoteIDLeftAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(26, 27, 28, 29);
    return runtime::make<VorGamepadAnalogStick>(0, 1, settings);
}

// Directions continue at 30 to 33, clear of the left stick's 26 to 29, and the axes are 2 and 3.
Ref<VorGamepadAnalogStick> makeMayflashWiiRemoteIDRightAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(30, 31, 32, 33);
    return runtime::make<VorGamepadAnalogStick>(2, 3, settings);
}

}  // namespace

// Returns the storage itself, not a copy, which is what lets reset and the by-name setter assign
// through it. The static is initialised once, on the first call, and C++ guarantees this even when
// threads race to make that call.
Ref<VorGamepadAnalogStick>& MayflashWiiRemoteID::REMOTE_DPAD() {
    static Ref<VorGamepadAnalogStick> stick = makeMayflashWiiRemoteIDRemoteDpad();
    return stick;
}

Ref<VorGamepadAnalogStick>& MayflashWiiRemoteID::LEFT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makeMayflashWiiRemoteIDLeftAnalogStick();
    return stick;
}

Ref<VorGamepadAnalogStick>& MayflashWiiRemoteID::RIGHT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makeMayflashWiiRemoteIDRightAnalogStick();
    return stick;
}

// Puts freshly made sticks in all three slots, dropping any that were assigned by name or changed
// since. The slots themselves stay, so a reference obtained from an accessor earlier sees the new
// stick. Called before any stick was used, it also makes the initial ones, which are replaced at
// once.
void MayflashWiiRemoteID::reset() {
    REMOTE_DPAD() = makeMayflashWiiRemoteIDRemoteDpad();
    LEFT_ANALOG_STICK() = makeMayflashWiiRemoteIDLeftAnalogStick();
    RIGHT_ANALOG_STICK() = makeMayflashWiiRemoteIDRightAnalogStick();
}

runtime::ClassInfo& MayflashWiiRemoteID::staticClassInfo() {
    // The lambda runs once, on the first call, and later calls return the same object. Registering
    // here makes no stick, because the getters below run only when a name is read.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.id.MayflashWiiRemoteID", &runtime::Object::staticClassInfo());
        // The int constants get a getter and no setter, unlike the sticks at the end of the list.
        i.addStatic("REMOTE_ONE", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_ONE); });
        i.addStatic("REMOTE_TWO", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_TWO); });
        i.addStatic("REMOTE_A", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_A); });
        i.addStatic("REMOTE_B", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_B); });
        i.addStatic("REMOTE_MINUS", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_MINUS); });
        i.addStatic("REMOTE_PLUS", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_PLUS); });
        i.addStatic("REMOTE_HOME", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_HOME); });
        i.addStatic("NUNCHUK_Z", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_Z); });
        i.addStatic("NUNCHUK_C", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_C); });
        i.addStatic("NUNCHUK_DPAD_DOWN", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_DPAD_DOWN); });
        i.addStatic("NUNCHUK_DPAD_UP", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_DPAD_UP); });
        i.addStatic("NUNCHUK_DPAD_LEFT", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_DPAD_LEFT); });
        i.addStatic("NUNCHUK_DPAD_RIGHT", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_DPAD_RIGHT); });
        i.addStatic("NUNCHUK_MINUS", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_MINUS); });
        i.addStatic("NUNCHUK_PLUS", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_PLUS); });
        i.addStatic("NUNCHUK_HOME", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_HOME); });
        i.addStatic("NUNCHUK_ONE", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_ONE); });
        i.addStatic("NUNCHUK_TWO", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_TWO); });
        i.addStatic("NUNCHUK_A", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_A); });
        i.addStatic("NUNCHUK_B", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_B); });
        i.addStatic("CLASSIC_Y", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_Y); });
        i.addStatic("CLASSIC_X", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_X); });
        i.addStatic("CLASSIC_B", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_B); });
        i.addStatic("CLASSIC_A", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_A); });
        i.addStatic("CLASSIC_L", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_L); });
        i.addStatic("CLASSIC_R", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_R); });
        i.addStatic("CLASSIC_ZL", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_ZL); });
        i.addStatic("CLASSIC_ZR", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_ZR); });
        i.addStatic("CLASSIC_SELECT", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_SELECT); });
        i.addStatic("CLASSIC_START", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_START); });
        i.addStatic("CLASSIC_HOME", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_HOME); });
        i.addStatic("CLASSIC_DPAD_DOWN", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_DPAD_DOWN); });
        i.addStatic("CLASSIC_DPAD_UP", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_DPAD_UP); });
        i.addStatic("CLASSIC_DPAD_LEFT", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_DPAD_LEFT); });
        i.addStatic("CLASSIC_DPAD_RIGHT", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_DPAD_RIGHT); });
        // Reading this name or the next gives -1, an ordinary int rather than null, so a caller
        // has to check for it before using it as a button number.
        i.addStatic("CLASSIC_ONE", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_ONE); });
        i.addStatic("CLASSIC_TWO", [] { return runtime::Value(MayflashWiiRemoteID::CLASSIC_TWO); });
        i.addStatic("NUNCHUK_POINTER_X", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_POINTER_X); });
        i.addStatic("NUNCHUK_POINTER_Y", [] { return runtime::Value(MayflashWiiRemoteID::NUNCHUK_POINTER_Y); });
        i.addStatic("LEFT_TRIGGER_FAKE", [] { return runtime::Value(MayflashWiiRemoteID::LEFT_TRIGGER_FAKE); });
        i.addStatic("RIGHT_TRIGGER_FAKE", [] { return runtime::Value(MayflashWiiRemoteID::RIGHT_TRIGGER_FAKE); });
        // These four repeat, as plain ints, the ids 22 to 25 that the d-pad stick is made with.
        // The two sets must change together, or a binding to REMOTE_DPAD_UP would no longer match
        // the stick's up direction.
        i.addStatic("REMOTE_DPAD_UP", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_DPAD_UP); });
        i.addStatic("REMOTE_DPAD_DOWN", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_DPAD_DOWN); });
        i.addStatic("REMOTE_DPAD_LEFT", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_DPAD_LEFT); });
        i.addStatic("REMOTE_DPAD_RIGHT", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_DPAD_RIGHT); });
        // The getter asks the accessor on every read, so it returns the stick now in the slot, not
        // the one present at registration. The setter converts the value to a stick reference and
        // assigns it to that slot, which changes it for every user of the accessor.
        i.addStatic(
            "REMOTE_DPAD", [] { return runtime::Value(MayflashWiiRemoteID::REMOTE_DPAD()); },
            [](const runtime::Value& v) { MayflashWiiRemoteID::REMOTE_DPAD() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        i.addStatic(
            "LEFT_ANALOG_STICK", [] { return runtime::Value(MayflashWiiRemoteID::LEFT_ANALOG_STICK()); },
            [](const runtime::Value& v) { MayflashWiiRemoteID::LEFT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        i.addStatic(
            "RIGHT_ANALOG_STICK", [] { return runtime::Value(MayflashWiiRemoteID::RIGHT_ANALOG_STICK()); },
            [](const runtime::Value& v) { MayflashWiiRemoteID::RIGHT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::id
