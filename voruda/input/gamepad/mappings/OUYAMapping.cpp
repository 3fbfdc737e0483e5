/*
 * Translates between the raw ids of an OUYA pad and the logical ids. The row table answers both
 * directions, triggers included, and the inherited stick helpers take whatever has no row. Stick
 * axes are moved to raw ids 19 to 22; the other axes pass through with their index unchanged.
 */
#include "voruda/input/gamepad/mappings/OUYAMapping.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/id/OUYAID.h"

namespace voruda::input::gamepad::mappings {

using ID = VorGamepadInputID;
using id::OUYAID;

namespace {

// Rows that hold in both directions.
constexpr VorGamepadMapping::Row kOUYAMappingRows[] = {
    {OUYAID::O, ID::A},
    {OUYAID::A, ID::B},
    {OUYAID::U, ID::X},
    {OUYAID::Y, ID::Y},
    {OUYAID::LB, ID::LEFT_SHOULDER},
    {OUYAID::RB, ID::RIGHT_SHOULDER},
    {OUYAID::LEFT_TRIGGER, ID::LEFT_TRIGGER},
    {OUYAID::RIGHT_TRIGGER, ID::RIGHT_TRIGGER},
    {OUYAID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {OUYAID::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {OUYAID::HOME, ID::GUIDE},
    {OUYAID::DPAD_UP, ID::DPAD_UP},
    {OUYAID::DPAD_DOWN, ID::DPAD_DOWN},
    {OUYAID::DPAD_LEFT, ID::DPAD_LEFT},
    {OUYAID::DPAD_RIGHT, ID::DPAD_RIGHT},
};

}  // namespace

void OUYAMapping::initValues() {
    leftStick = OUYAID::LEFT_ANALOG_STICK();
    rightStick = OUYAID::RIGHT_ANALOG_STICK();
}

// The pad's letters are not the logical ones: raw O comes back as A, raw A as B and raw U as X,
// while Y stays Y. Ids without a row are tried as stick directions.
int32_t OUYAMapping::getID(int32_t rawID) {
    int32_t id = idOfRow(kOUYAMappingRows, rawID);
    return id != ID::NONE ? id : getStickDirectionID(rawID);
}

// BACK and START have no row, so a query for either misses the table and is passed on to the stick
// helper like any other unmatched id.
int32_t OUYAMapping::getRawID(int32_t id) {
    int32_t raw = rawOfRow(kOUYAMappingRows, id);
    return raw != -1 ? raw : getStickDirectionRawID(id, OUYAID::LEFT_ANALOG_STICK(), OUYAID::RIGHT_ANALOG_STICK());
}

int32_t OUYAMapping::axisIndexToRawID(int32_t axisIndex) {
    // A stick axis is answered with its fake id, for example 19 for the left stick's X. The result
    // -1 means the index is no stick axis, and only then is the index itself the raw id.
    int32_t raw = getStickAxisRawID(axisIndex, LEFT_ANALOG_STICK_FAKE_X, LEFT_ANALOG_STICK_FAKE_Y,
                                    RIGHT_ANALOG_STICK_FAKE_X, RIGHT_ANALOG_STICK_FAKE_Y);
    if (raw != -1) return raw;
    return axisIndex;
}

runtime::ClassInfo& OUYAMapping::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.mappings.OUYAMapping", &VorGamepadMapping::staticClassInfo());
        // The fake ids are published to the runtime as lambdas that return the constant, so the
        // number is written only in the header.
        i.addStatic("LEFT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(OUYAMapping::LEFT_ANALOG_STICK_FAKE_X); });
        i.addStatic("LEFT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(OUYAMapping::LEFT_ANALOG_STICK_FAKE_Y); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(OUYAMapping::RIGHT_ANALOG_STICK_FAKE_X); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(OUYAMapping::RIGHT_ANALOG_STICK_FAKE_Y); });
        runtime::ClassBuilder<OUYAMapping>(i).constructor<std::optional<VorGamepadAttachment>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::mappings
