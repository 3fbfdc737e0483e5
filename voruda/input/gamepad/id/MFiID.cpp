/*
 * Keeps the left and right analog sticks of an MFi pad and lists its raw ids for lookup by name.
 * The button and trigger ids can only be read, whereas each stick lives in a static Ref that its
 * accessor builds on demand. Native code and callers by name reach that same Ref, so a stick
 * replaced by one is seen by the other.
 */
#include "voruda/input/gamepad/id/MFiID.h"

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"

namespace voruda::input::gamepad::id {

using runtime::Ref;

namespace {

// Axes 0 and 1, with 21 to 24 as the settings' ids; the right stick goes on with axes 2 and 3 and
// ids 25 to 28, so the two share no number.
Ref<VorGamepadAnalogStick> makeMFiIDLeftAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(21, 22, 23, 24);
    return runtime::make<VorGamepadAnalogStick>(0, 1, settings);
}

Ref<VorGamepadAnalogStick> makeMFiIDRightAnalogStick() {
    auto settings = VorGamepadAnalogStick::settings(25, 26, 27, 28);
    return runtime::make<VorGamepadAnalogStick>(2, 3, settings);
}

}  // namespace

Ref<VorGamepadAnalogStick>& MFiID::LEFT_ANALOG_STICK() {
    // Being local to the function, the stick is built at the first call, so code running during
    // static initialisation also finds it ready.
    static Ref<VorGamepadAnalogStick> stick = makeMFiIDLeftAnalogStick();
    return stick;
}

Ref<VorGamepadAnalogStick>& MFiID::RIGHT_ANALOG_STICK() {
    static Ref<VorGamepadAnalogStick> stick = makeMFiIDRightAnalogStick();
    return stick;
}

// Both Refs get new objects. A Ref copied before the call goes on pointing to the previous stick,
// so fetch it again through the accessor.
void MFiID::reset() {
    LEFT_ANALOG_STICK() = makeMFiIDLeftAnalogStick();
    RIGHT_ANALOG_STICK() = makeMFiIDRightAnalogStick();
}

runtime::ClassInfo& MFiID::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.id.MFiID", &runtime::Object::staticClassInfo());
        i.addStatic("A", [] { return runtime::Value(MFiID::A); });
        i.addStatic("B", [] { return runtime::Value(MFiID::B); });
        i.addStatic("X", [] { return runtime::Value(MFiID::X); });
        i.addStatic("Y", [] { return runtime::Value(MFiID::Y); });
        i.addStatic("LB", [] { return runtime::Value(MFiID::LB); });
        i.addStatic("RB", [] { return runtime::Value(MFiID::RB); });
        i.addStatic("BACK", [] { return runtime::Value(MFiID::BACK); });
        i.addStatic("START", [] { return runtime::Value(MFiID::START); });
        i.addStatic("LEFT_STICK_CLICK", [] { return runtime::Value(MFiID::LEFT_STICK_CLICK); });
        i.addStatic("RIGHT_STICK_CLICK", [] { return runtime::Value(MFiID::RIGHT_STICK_CLICK); });
        i.addStatic("GUIDE", [] { return runtime::Value(MFiID::GUIDE); });
        i.addStatic("DPAD_UP", [] { return runtime::Value(MFiID::DPAD_UP); });
        i.addStatic("DPAD_DOWN", [] { return runtime::Value(MFiID::DPAD_DOWN); });
        i.addStatic("DPAD_LEFT", [] { return runtime::Value(MFiID::DPAD_LEFT); });
        i.addStatic("DPAD_RIGHT", [] { return runtime::Value(MFiID::DPAD_RIGHT); });
        i.addStatic("LEFT_TRIGGER", [] { return runtime::Value(MFiID::LEFT_TRIGGER); });
        i.addStatic("RIGHT_TRIGGER", [] { return runtime::Value(MFiID::RIGHT_TRIGGER); });
        // The second function handles writes: it converts the value to a stick Ref and stores it
        // through the accessor, replacing the stick for native callers as well.
        i.addStatic(
            "LEFT_ANALOG_STICK", [] { return runtime::Value(MFiID::LEFT_ANALOG_STICK()); },
            [](const runtime::Value& v) { MFiID::LEFT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        i.addStatic(
            "RIGHT_ANALOG_STICK", [] { return runtime::Value(MFiID::RIGHT_ANALOG_STICK()); },
            [](const runtime::Value& v) { MFiID::RIGHT_ANALOG_STICK() = runtime::fromValue<Ref<VorGamepadAnalogStick>>(v); });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::id
