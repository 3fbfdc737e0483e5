/*
 * Translates between the raw ids of an MFi pad and the logical ids. Buttons go through a row table
 * that works both ways, stick directions through the inherited helpers, and the triggers through a
 * switch that works only from logical to raw. Axis indices are used as raw ids unchanged.
 */
#include "voruda/input/gamepad/mappings/MFiMapping.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/id/MFiID.h"

namespace voruda::input::gamepad::mappings {

using ID = VorGamepadInputID;
using id::MFiID;

namespace {

// Rows that hold in both directions.
constexpr VorGamepadMapping::Row kMFiMappingRows[] = {
    {MFiID::A, ID::A},
    {MFiID::B, ID::B},
    {MFiID::X, ID::X},
    {MFiID::Y, ID::Y},
    {MFiID::LB, ID::LEFT_SHOULDER},
    {MFiID::RB, ID::RIGHT_SHOULDER},
    {MFiID::BACK, ID::BACK},
    {MFiID::START, ID::START},
    {MFiID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {MFiID::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {MFiID::GUIDE, ID::GUIDE},
    {MFiID::DPAD_UP, ID::DPAD_UP},
    {MFiID::DPAD_DOWN, ID::DPAD_DOWN},
    {MFiID::DPAD_LEFT, ID::DPAD_LEFT},
    {MFiID::DPAD_RIGHT, ID::DPAD_RIGHT},
};

}  // namespace

void MFiMapping::initValues() {
    leftStick = MFiID::LEFT_ANALOG_STICK();
    rightStick = MFiID::RIGHT_ANALOG_STICK();
}

// The table has no trigger rows, so a raw id is never turned into a trigger by the row lookup;
// what it misses is tried as a stick direction.
int32_t MFiMapping::getID(int32_t rawID) {
    int32_t id = idOfRow(kMFiMappingRows, rawID);
    return id != ID::NONE ? id : getStickDirectionID(rawID);
}

int32_t MFiMapping::getRawID(int32_t id) {
    // The analog and the digital id of a trigger share one raw id, so either kind of query reads
    // the same input. They are settled before the table, which would miss them.
    switch (id) {
        case ID::LEFT_TRIGGER: return MFiID::LEFT_TRIGGER;
        case ID::LEFT_TRIGGER_FAKE: return MFiID::LEFT_TRIGGER;
        case ID::RIGHT_TRIGGER: return MFiID::RIGHT_TRIGGER;
        case ID::RIGHT_TRIGGER_FAKE: return MFiID::RIGHT_TRIGGER;
        default: break;
    }
    int32_t raw = rawOfRow(kMFiMappingRows, id);
    return raw != -1 ? raw : getStickDirectionRawID(id, MFiID::LEFT_ANALOG_STICK(), MFiID::RIGHT_ANALOG_STICK());
}

int32_t MFiMapping::axisIndexToRawID(int32_t axisIndex) {
    return axisIndex;
}

runtime::ClassInfo& MFiMapping::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.mappings.MFiMapping", &VorGamepadMapping::staticClassInfo());
        runtime::ClassBuilder<MFiMapping>(i).constructor<std::optional<VorGamepadAttachment>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::mappings
