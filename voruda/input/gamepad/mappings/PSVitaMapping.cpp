/*
 * Translates between the raw ids of a PS Vita pad and the logical ids, with one row table for both
 * directions and the stick helpers for the rest. It also tells which axes have their sign
 * reversed. L and R are plain shoulder buttons, and no row yields a trigger.
 */
#include "voruda/input/gamepad/mappings/PSVitaMapping.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/id/PSVitaID.h"

namespace voruda::input::gamepad::mappings {

using ID = VorGamepadInputID;
using id::PSVitaID;

namespace {

// Rows that hold in both directions.
constexpr VorGamepadMapping::Row kPSVitaMappingRows[] = {
    {PSVitaID::X, ID::A},
    {PSVitaID::CIRCLE, ID::B},
    {PSVitaID::SQUARE, ID::X},
    {PSVitaID::TRIANGLE, ID::Y},
    {PSVitaID::SELECT, ID::BACK},
    {PSVitaID::START, ID::START},
    {PSVitaID::L, ID::LEFT_SHOULDER},
    {PSVitaID::R, ID::RIGHT_SHOULDER},
    {PSVitaID::DPAD_UP, ID::DPAD_UP},
    {PSVitaID::DPAD_DOWN, ID::DPAD_DOWN},
    {PSVitaID::DPAD_LEFT, ID::DPAD_LEFT},
    {PSVitaID::DPAD_RIGHT, ID::DPAD_RIGHT},
};

}  // namespace

void PSVitaMapping::initValues() {
    leftStick = PSVitaID::LEFT_ANALOG_STICK();
    rightStick = PSVitaID::RIGHT_ANALOG_STICK();
}

int32_t PSVitaMapping::getID(int32_t rawID) {
    int32_t id = idOfRow(kPSVitaMappingRows, rawID);
    return id != ID::NONE ? id : getStickDirectionID(rawID);
}

// A result of -1 from the table means no row, and the id is then looked up among the directions of
// the two sticks.
int32_t PSVitaMapping::getRawID(int32_t id) {
    int32_t raw = rawOfRow(kPSVitaMappingRows, id);
    return raw != -1 ? raw : getStickDirectionRawID(id, PSVitaID::LEFT_ANALOG_STICK(), PSVitaID::RIGHT_ANALOG_STICK());
}

// Only the vertical axis of each stick is flipped; the X axes and any other index give false. The
// sticks come straight from PSVitaID, so the answer does not depend on initValues having run, and
// each is tested for null before its y is read.
bool PSVitaMapping::isAxisFlipped(int32_t axisIndex) {
    const auto& left = PSVitaID::LEFT_ANALOG_STICK();
    const auto& right = PSVitaID::RIGHT_ANALOG_STICK();
    return (left && axisIndex == left->y) || (right && axisIndex == right->y);
}

runtime::ClassInfo& PSVitaMapping::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.mappings.PSVitaMapping", &VorGamepadMapping::staticClassInfo());
        runtime::ClassBuilder<PSVitaMapping>(i).constructor<std::optional<VorGamepadAttachment>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::mappings
