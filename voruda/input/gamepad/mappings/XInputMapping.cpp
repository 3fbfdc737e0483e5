/*
 * Maps XInput raw numbers to logical ids and back, treating each trigger both as an axis and as a
 * button. An axis index goes through axisIndexToRawID to become a button number, which getID then
 * names. Buttons come from one table used in both directions, with the stick directions as the
 * fallback. The attachment plays no part in these lookups.
 */
#include "voruda/input/gamepad/mappings/XInputMapping.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/id/XInputID.h"

namespace voruda::input::gamepad::mappings {

using ID = VorGamepadInputID;
using id::XInputID;

namespace {

// Rows that hold in both directions.
constexpr VorGamepadMapping::Row kXInputMappingRows[] = {
    {XInputID::A, ID::A},
    {XInputID::B, ID::B},
    {XInputID::X, ID::X},
    {XInputID::Y, ID::Y},
    {XInputID::LB, ID::LEFT_SHOULDER},
    {XInputID::RB, ID::RIGHT_SHOULDER},
    {XInputID::BACK, ID::BACK},
    {XInputID::START, ID::START},
    {XInputID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {XInputID::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {XInputID::GUIDE, ID::GUIDE},
    {XInputID::DPAD_UP, ID::DPAD_UP},
    {XInputID::DPAD_DOWN, ID::DPAD_DOWN},
    {XInputID::DPAD_LEFT, ID::DPAD_LEFT},
    {XInputID::DPAD_RIGHT, ID::DPAD_RIGHT},
};

}  // namespace

// The sticks do not depend on an attachment, so they are set here, which construct reaches with or
// without one. Until this has run, getID finds no stick directions and axisIndexToRawID treats
// stick axes as unknown.
void XInputMapping::initValues() {
    leftStick = XInputID::LEFT_ANALOG_STICK();
    rightStick = XInputID::RIGHT_ANALOG_STICK();
}

int32_t XInputMapping::getID(int32_t rawID) {
    // The trigger buttons have no rows in the table, so they are matched first: 19 gives
    // LEFT_TRIGGER and 20 gives RIGHT_TRIGGER.
    if (rawID == LEFT_TRIGGER_FAKE) return ID::LEFT_TRIGGER;
    if (rawID == RIGHT_TRIGGER_FAKE) return ID::RIGHT_TRIGGER;
    int32_t id = idOfRow(kXInputMappingRows, rawID);
    return id != ID::NONE ? id : getStickDirectionID(rawID);
}

int32_t XInputMapping::getRawID(int32_t id) {
    // The way back is not symmetric: 19 reads as LEFT_TRIGGER, but LEFT_TRIGGER gives the axis
    // index, and it takes the logical LEFT_TRIGGER_FAKE to get 19 again.
    switch (id) {
        case ID::LEFT_TRIGGER: return XInputID::LEFT_TRIGGER;
        case ID::RIGHT_TRIGGER: return XInputID::RIGHT_TRIGGER;
        case ID::LEFT_TRIGGER_FAKE: return LEFT_TRIGGER_FAKE;
        case ID::RIGHT_TRIGGER_FAKE: return RIGHT_TRIGGER_FAKE;
        default: break;
    }
    int32_t raw = rawOfRow(kXInputMappingRows, id);
    return raw != -1 ? raw : getStickDirectionRawID(id, XInputID::LEFT_ANALOG_STICK(), XInputID::RIGHT_ANALOG_STICK());
}

int32_t XInputMapping::axisIndexToRawID(int32_t axisIndex) {
    // Stick axes are tried before triggers. The left stick's x axis gives 15 and the left
    // trigger's axis gives 19, while an axis that is neither keeps its own index as the result.
    int32_t raw = getStickAxisRawID(axisIndex, LEFT_ANALOG_STICK_FAKE_X, LEFT_ANALOG_STICK_FAKE_Y,
                                    RIGHT_ANALOG_STICK_FAKE_X, RIGHT_ANALOG_STICK_FAKE_Y);
    if (raw != -1) return raw;
    if (axisIndex == XInputID::LEFT_TRIGGER) return LEFT_TRIGGER_FAKE;
    if (axisIndex == XInputID::RIGHT_TRIGGER) return RIGHT_TRIGGER_FAKE;
    return axisIndex;
}

// Adds the fake button numbers as statics readable by name. The lookup methods are not repeated,
// as the parent's description already registers them.
runtime::ClassInfo& XInputMapping::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.mappings.XInputMapping", &VorGamepadMapping::staticClassInfo());
        i.addStatic("LEFT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(XInputMapping::LEFT_ANALOG_STICK_FAKE_X); });
        i.addStatic("LEFT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(XInputMapping::LEFT_ANALOG_STICK_FAKE_Y); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(XInputMapping::RIGHT_ANALOG_STICK_FAKE_X); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(XInputMapping::RIGHT_ANALOG_STICK_FAKE_Y); });
        i.addStatic("LEFT_TRIGGER_FAKE", [] { return runtime::Value(XInputMapping::LEFT_TRIGGER_FAKE); });
        i.addStatic("RIGHT_TRIGGER_FAKE", [] { return runtime::Value(XInputMapping::RIGHT_TRIGGER_FAKE); });
        runtime::ClassBuilder<XInputMapping>(i).constructor<std::optional<VorGamepadAttachment>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::mappings
