/*
 * Translates between the raw ids of a PS4 pad and the logical ids. Buttons use one row table in
 * both directions, and stick directions use the inherited helpers. The triggers are axes that also
 * act as buttons: an analog query gets the axis L2 or R2, a digital one gets the fake raw id 25 or
 * 26. axisIndexToRawID turns the axes into those same fake ids, so both sides must stay in step.
 */
#include "voruda/input/gamepad/mappings/PS4Mapping.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/id/PS4ID.h"

namespace voruda::input::gamepad::mappings {

using ID = VorGamepadInputID;
using id::PS4ID;

namespace {

// Rows that hold in both directions.
constexpr VorGamepadMapping::Row kPS4MappingRows[] = {
    {PS4ID::SQUARE, ID::X},
    {PS4ID::X, ID::A},
    {PS4ID::CIRCLE, ID::B},
    {PS4ID::TRIANGLE, ID::Y},
    {PS4ID::L1, ID::LEFT_SHOULDER},
    {PS4ID::R1, ID::RIGHT_SHOULDER},
    {PS4ID::SHARE, ID::BACK},
    {PS4ID::OPTIONS, ID::START},
    {PS4ID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {PS4ID::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {PS4ID::PS, ID::GUIDE},
    {PS4ID::DPAD_LEFT, ID::DPAD_LEFT},
    {PS4ID::DPAD_RIGHT, ID::DPAD_RIGHT},
    {PS4ID::DPAD_DOWN, ID::DPAD_DOWN},
    {PS4ID::DPAD_UP, ID::DPAD_UP},
};

}  // namespace

void PS4Mapping::initValues() {
    leftStick = PS4ID::LEFT_ANALOG_STICK();
    rightStick = PS4ID::RIGHT_ANALOG_STICK();
}

// L2 and R2 have no rows, so the table yields no trigger for them; unmatched raw ids go on to the
// stick helper.
int32_t PS4Mapping::getID(int32_t rawID) {
    int32_t id = idOfRow(kPS4MappingRows, rawID);
    return id != ID::NONE ? id : getStickDirectionID(rawID);
}

int32_t PS4Mapping::getRawID(int32_t id) {
    switch (id) {
        case ID::LEFT_TRIGGER: return PS4ID::L2;
        case ID::RIGHT_TRIGGER: return PS4ID::R2;
        // The returned name is this class's own constant, 25, not the logical id of the same name
        // in the case label. Qualifying it with ID would return a logical id where a raw one is
        // expected.
        case ID::LEFT_TRIGGER_FAKE: return LEFT_TRIGGER_FAKE;
        case ID::RIGHT_TRIGGER_FAKE: return RIGHT_TRIGGER_FAKE;
        default: break;
    }
    int32_t raw = rawOfRow(kPS4MappingRows, id);
    return raw != -1 ? raw : getStickDirectionRawID(id, PS4ID::LEFT_ANALOG_STICK(), PS4ID::RIGHT_ANALOG_STICK());
}

int32_t PS4Mapping::axisIndexToRawID(int32_t axisIndex) {
    // Sticks are tried first, then the triggers, and any other axis keeps its index. The L2 axis
    // becomes 25, which is also what getRawID gives for the logical LEFT_TRIGGER_FAKE, so a
    // digital query meets the button that the axis drives.
    int32_t raw = getStickAxisRawID(axisIndex, LEFT_ANALOG_STICK_FAKE_X, LEFT_ANALOG_STICK_FAKE_Y,
                                    RIGHT_ANALOG_STICK_FAKE_X, RIGHT_ANALOG_STICK_FAKE_Y);
    if (raw != -1) return raw;
    if (axisIndex == PS4ID::L2) return LEFT_TRIGGER_FAKE;
    if (axisIndex == PS4ID::R2) return RIGHT_TRIGGER_FAKE;
    return axisIndex;
}

runtime::ClassInfo& PS4Mapping::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.mappings.PS4Mapping", &VorGamepadMapping::staticClassInfo());
        i.addStatic("LEFT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(PS4Mapping::LEFT_ANALOG_STICK_FAKE_X); });
        i.addStatic("LEFT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(PS4Mapping::LEFT_ANALOG_STICK_FAKE_Y); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(PS4Mapping::RIGHT_ANALOG_STICK_FAKE_X); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(PS4Mapping::RIGHT_ANALOG_STICK_FAKE_Y); });
        i.addStatic("LEFT_TRIGGER_FAKE", [] { return runtime::Value(PS4Mapping::LEFT_TRIGGER_FAKE); });
        i.addStatic("RIGHT_TRIGGER_FAKE", [] { return runtime::Value(PS4Mapping::RIGHT_TRIGGER_FAKE); });
        runtime::ClassBuilder<PS4Mapping>(i).constructor<std::optional<VorGamepadAttachment>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::mappings
