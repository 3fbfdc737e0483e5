/*
 * Translates between the raw ids of a Logitech pad and the logical ids. One row table serves both
 * directions, and an id without a row falls through to the stick direction helpers. Stick axes are
 * given raw ids of their own, 20 to 23, while other axes keep their index.
 */
#include "voruda/input/gamepad/mappings/LogitechMapping.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/id/LogitechID.h"

namespace voruda::input::gamepad::mappings {

using ID = VorGamepadInputID;
using id::LogitechID;

namespace {

// Rows that hold in both directions.
constexpr VorGamepadMapping::Row kLogitechMappingRows[] = {
    {LogitechID::ONE, ID::X},
    {LogitechID::TWO, ID::A},
    {LogitechID::THREE, ID::B},
    {LogitechID::FOUR, ID::Y},
    {LogitechID::FIVE, ID::LEFT_SHOULDER},
    {LogitechID::SIX, ID::RIGHT_SHOULDER},
    {LogitechID::SEVEN, ID::LEFT_TRIGGER},
    {LogitechID::EIGHT, ID::RIGHT_TRIGGER},
    {LogitechID::NINE, ID::BACK},
    {LogitechID::TEN, ID::START},
    {LogitechID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {LogitechID::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {LogitechID::DPAD_UP, ID::DPAD_UP},
    {LogitechID::DPAD_DOWN, ID::DPAD_DOWN},
    {LogitechID::DPAD_LEFT, ID::DPAD_LEFT},
    {LogitechID::DPAD_RIGHT, ID::DPAD_RIGHT},
    {LogitechID::LOGITECH, ID::GUIDE},
};

}  // namespace

void LogitechMapping::initValues() {
    leftStick = LogitechID::LEFT_ANALOG_STICK();
    rightStick = LogitechID::RIGHT_ANALOG_STICK();
}

// The table is searched first, so a raw id that has a row never reaches the stick helper. NONE
// marks a miss.
int32_t LogitechMapping::getID(int32_t rawID) {
    int32_t id = idOfRow(kLogitechMappingRows, rawID);
    return id != ID::NONE ? id : getStickDirectionID(rawID);
}

int32_t LogitechMapping::getRawID(int32_t id) {
    // The digital trigger ids have no row because each shares a raw button with its analog id.
    // LEFT_TRIGGER and LEFT_TRIGGER_FAKE both give SEVEN, but getID(SEVEN) gives only
    // LEFT_TRIGGER.
    switch (id) {
        case ID::LEFT_TRIGGER_FAKE: return LogitechID::SEVEN;
        case ID::RIGHT_TRIGGER_FAKE: return LogitechID::EIGHT;
        default: break;
    }
    int32_t raw = rawOfRow(kLogitechMappingRows, id);
    // A miss must be tested as exactly -1, not as any negative number: GUIDE has the valid raw id
    // -5, which a sign test would throw away.
    return raw != -1 ? raw : getStickDirectionRawID(id, LogitechID::LEFT_ANALOG_STICK(), LogitechID::RIGHT_ANALOG_STICK());
}

int32_t LogitechMapping::axisIndexToRawID(int32_t axisIndex) {
    // The fake ids go in as left X, left Y, right X, right Y; swapping two of them would report
    // one stick axis under another's id.
    int32_t raw = getStickAxisRawID(axisIndex, LEFT_ANALOG_STICK_FAKE_X, LEFT_ANALOG_STICK_FAKE_Y,
                                    RIGHT_ANALOG_STICK_FAKE_X, RIGHT_ANALOG_STICK_FAKE_Y);
    if (raw != -1) return raw;
    return axisIndex;
}

runtime::ClassInfo& LogitechMapping::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.mappings.LogitechMapping", &VorGamepadMapping::staticClassInfo());
        i.addStatic("LEFT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(LogitechMapping::LEFT_ANALOG_STICK_FAKE_X); });
        i.addStatic("LEFT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(LogitechMapping::LEFT_ANALOG_STICK_FAKE_Y); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_X", [] { return runtime::Value(LogitechMapping::RIGHT_ANALOG_STICK_FAKE_X); });
        i.addStatic("RIGHT_ANALOG_STICK_FAKE_Y", [] { return runtime::Value(LogitechMapping::RIGHT_ANALOG_STICK_FAKE_Y); });
        runtime::ClassBuilder<LogitechMapping>(i).constructor<std::optional<VorGamepadAttachment>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::mappings
