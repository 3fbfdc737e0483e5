/*
 * Reads one direction of one analog-stick axis as if it were a button. axisIndex() decides whether
 * the binding can answer at all and finds the axis; the checks then combine the axis's state on
 * the pad with beyondDeadZone(), which compares the value with the dead zone. getStickInput()
 * turns a direction's name into the record that a binding is built from.
 */
#include "voruda/addons/ui/VorMultiGamepadAnalogStick.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Str.h"
#include "voruda/addons/ui/StickInput.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::addons::ui {

using input::gamepad::VorGamepadInputID;

void VorMultiGamepadAnalogStick::construct(const runtime::Ref<input::gamepad::VorGamepad>& gamepad_,
                                           const runtime::Ref<StickInput>& input_, IntArray combos_,
                                           IntArray forbiddens_) {
    sInput = input_;
    // A null input gives the base class the id 0; the checks stay false all the same, since
    // axisIndex() answers -1 without `sInput`.
    VorMultiGamepad::construct(gamepad_, input_ ? input_->id : 0, std::move(combos_), std::move(forbiddens_));
}

void VorMultiGamepadAnalogStick::destroy() {
    VorMultiGamepad::destroy();
    sInput = nullptr;
}

// Doubles as the guard for the other methods: an index of 0 or more proves that the pad, its
// mapping, `sInput` and the stick are there.
int32_t VorMultiGamepadAnalogStick::axisIndex() {
    if (!gamepad || !gamepad->mapping || !sInput) return -1;
    if (sInput->id != VorGamepadInputID::LEFT_ANALOG_STICK && sInput->id != VorGamepadInputID::RIGHT_ANALOG_STICK)
        return -1;
    auto stick = gamepad->mapping->getAnalogStick(sInput->id);
    if (!stick) return -1;
    return sInput->axis == XY::X ? stick->x : stick->y;
}

// Follows the pad, the mapping and `sInput` without testing them, so axisIndex() must have
// answered 0 or more first.
bool VorMultiGamepadAnalogStick::beyondDeadZone() {
    double d = gamepad->get_deadZone();
    auto stick = gamepad->mapping->getAnalogStick(sInput->id);
    double v = sInput->axis == XY::X ? gamepad->getAnalogXAxisValue(stick) : gamepad->getAnalogYAxisValue(stick);
    // With a dead zone of 0.2, a value of 0.2 is not beyond it in either direction; -0.5 counts
    // for a binding with `positive` false and not for its opposite.
    return sInput->positive ? v > d : v < -d;
}

bool VorMultiGamepadAnalogStick::checkPressed() { return axisIndex() >= 0 && beyondDeadZone(); }

bool VorMultiGamepadAnalogStick::checkJustPressed() {
    int32_t axis = axisIndex();
    if (axis < 0) return false;
    // The raw state belongs to the axis and does not tell the direction, so the value is tested
    // afterwards.
    if (!gamepad->checkStatusRaw(gamepad->mapping->axisIndexToRawID(axis), input::VorInputState::JUST_PRESSED))
        return false;
    return beyondDeadZone();
}

bool VorMultiGamepadAnalogStick::checkJustReleased() {
    int32_t axis = axisIndex();
    if (axis < 0) return false;
    return gamepad->checkStatusRaw(gamepad->mapping->axisIndexToRawID(axis), input::VorInputState::JUST_RELEASED);
}

runtime::Ref<StickInput> VorMultiGamepadAnalogStick::getStickInput(const std::string& name) {
    struct Entry {
        const char* name;
        int32_t id;
        XY axis;
        bool positive;
    };
    static const Entry table[] = {
        {"left_analog_stick_x_minus", VorGamepadInputID::LEFT_ANALOG_STICK, XY::X, false},
        {"left_analog_stick_x_plus", VorGamepadInputID::LEFT_ANALOG_STICK, XY::X, true},
        {"left_analog_stick_y_minus", VorGamepadInputID::LEFT_ANALOG_STICK, XY::Y, false},
        {"left_analog_stick_y_plus", VorGamepadInputID::LEFT_ANALOG_STICK, XY::Y, true},
        {"right_analog_stick_x_minus", VorGamepadInputID::RIGHT_ANALOG_STICK, XY::X, false},
        {"right_analog_stick_x_plus", VorGamepadInputID::RIGHT_ANALOG_STICK, XY::X, true},
        {"right_analog_stick_y_minus", VorGamepadInputID::RIGHT_ANALOG_STICK, XY::Y, false},
        {"right_analog_stick_y_plus", VorGamepadInputID::RIGHT_ANALOG_STICK, XY::Y, true},
    };
    // The table's names are in lower case, so the name is lowered once before the comparisons.
    std::string lower = runtime::Str::toLowerCase(name);
    for (const auto& e : table)
        if (lower == e.name) return runtime::make<StickInput>(e.id, e.axis, e.positive);
    return nullptr;
}

runtime::ClassInfo& VorMultiGamepadAnalogStick::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorMultiGamepadAnalogStick", &VorMultiGamepad::staticClassInfo());
        runtime::ClassBuilder<VorMultiGamepadAnalogStick>(i)
            .field("sInput", &VorMultiGamepadAnalogStick::sInput)
            .staticMethod("getStickInput", &VorMultiGamepadAnalogStick::getStickInput)
            .constructor<runtime::Ref<input::gamepad::VorGamepad>, runtime::Ref<StickInput>, IntArray, IntArray>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
