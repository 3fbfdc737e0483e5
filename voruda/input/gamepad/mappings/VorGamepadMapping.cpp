/*
 * Supplies what concrete gamepad models build on: default answers meaning "nothing here", table
 * searches in both directions, and rules that turn stick directions and stick axes into ids.
 * construct sets the attachment before it calls initValues, so a model can rely on the attachment
 * there. A model keeps its own table of rows and passes it to idOfRow or rawOfRow, then falls back
 * on the stick helpers when no row matches. The stick helpers that are not static read leftStick
 * and rightStick, so they find nothing until set_attachment or initValues has filled those in.
 */
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"

namespace voruda::input::gamepad::mappings {

using ID = VorGamepadInputID;
using runtime::Ref;

void VorGamepadMapping::construct(std::optional<VorGamepadAttachment> attachment_) {
    attachment = VorGamepadAttachment::NONE;
    supportsMotion = false;
    supportsPointer = false;
    // The setter is virtual, so a model that picks its sticks by attachment does it here. Without
    // an argument it is not called, and the sticks stay null unless initValues sets them. Since
    // initValues runs last, whatever it writes replaces what the setter chose.
    if (attachment_) set_attachment(*attachment_);
    initValues();
}

Ref<VorGamepadAnalogStick> VorGamepadMapping::getAnalogStick(int32_t id) {
    if (id == ID::LEFT_ANALOG_STICK) return leftStick;
    if (id == ID::RIGHT_ANALOG_STICK) return rightStick;
    return nullptr;
}

// These are the answers a model inherits for what it does not override. XInputMapping, for
// example, leaves isAxisFlipped and checkForFakeAxis alone, so its axes are not flipped and it
// reports no fake axis.
int32_t VorGamepadMapping::getID(int32_t) { return ID::NONE; }
int32_t VorGamepadMapping::getRawID(int32_t) { return -1; }
bool VorGamepadMapping::isAxisForMotion(int32_t) { return false; }
bool VorGamepadMapping::isAxisFlipped(int32_t) { return false; }
int32_t VorGamepadMapping::axisIndexToRawID(int32_t) { return -1; }
int32_t VorGamepadMapping::checkForFakeAxis(int32_t) { return -1; }

// Stores the value and leaves the sticks alone; an override that swaps sticks must still end here,
// or the attachment and the sticks would disagree.
VorGamepadAttachment VorGamepadMapping::set_attachment(VorGamepadAttachment value) {
    attachment = value;
    return value;
}

// A linear scan where the first match wins, so row order decides if a raw number occurs twice. An
// empty table gives NONE.
int32_t VorGamepadMapping::idOfRow(std::span<const Row> rows, int32_t rawID) {
    for (const Row& row : rows)
        if (row.raw == rawID) return row.id;
    return ID::NONE;
}

int32_t VorGamepadMapping::rawOfRow(std::span<const Row> rows, int32_t id) {
    for (const Row& row : rows)
        if (row.id == id) return row.raw;
    return -1;
}

int32_t VorGamepadMapping::getStickDirectionID(int32_t rawID) const {
    // The value -1 stands for "no raw id", so it must not match a stick whose direction field also
    // holds -1.
    if (rawID == -1) return ID::NONE;
    if (leftStick) {
        if (rawID == leftStick->rawUp) return ID::LEFT_STICK_DIGITAL_UP;
        if (rawID == leftStick->rawDown) return ID::LEFT_STICK_DIGITAL_DOWN;
        if (rawID == leftStick->rawLeft) return ID::LEFT_STICK_DIGITAL_LEFT;
        if (rawID == leftStick->rawRight) return ID::LEFT_STICK_DIGITAL_RIGHT;
    }
    if (rightStick) {
        if (rawID == rightStick->rawUp) return ID::RIGHT_STICK_DIGITAL_UP;
        if (rawID == rightStick->rawDown) return ID::RIGHT_STICK_DIGITAL_DOWN;
        if (rawID == rightStick->rawLeft) return ID::RIGHT_STICK_DIGITAL_LEFT;
        if (rawID == rightStick->rawRight) return ID::RIGHT_STICK_DIGITAL_RIGHT;
    }
    return ID::NONE;
}

// Takes the sticks as arguments instead of reading the members, so the answer does not depend on
// what this mapping currently holds. A null stick answers -1 for its four directions, which lets a
// caller leave one side out.
int32_t VorGamepadMapping::getStickDirectionRawID(int32_t id, const Ref<VorGamepadAnalogStick>& left,
                                                  const Ref<VorGamepadAnalogStick>& right) {
    switch (id) {
        case ID::LEFT_STICK_DIGITAL_UP: return left ? left->rawUp : -1;
        case ID::LEFT_STICK_DIGITAL_RIGHT: return left ? left->rawRight : -1;
        case ID::LEFT_STICK_DIGITAL_DOWN: return left ? left->rawDown : -1;
        case ID::LEFT_STICK_DIGITAL_LEFT: return left ? left->rawLeft : -1;
        case ID::RIGHT_STICK_DIGITAL_UP: return right ? right->rawUp : -1;
        case ID::RIGHT_STICK_DIGITAL_RIGHT: return right ? right->rawRight : -1;
        case ID::RIGHT_STICK_DIGITAL_DOWN: return right ? right->rawDown : -1;
        case ID::RIGHT_STICK_DIGITAL_LEFT: return right ? right->rawLeft : -1;
        default: return -1;
    }
}

int32_t VorGamepadMapping::getStickAxisRawID(int32_t axisIndex, int32_t leftX, int32_t leftY,
                                             int32_t rightX, int32_t rightY) const {
    // The left stick is tested first and wins if both sticks name the same axis index. With the
    // XInput numbers 15, 16, 17 and 18, the left stick's y axis gives 16 and the right stick's x
    // axis gives 17.
    if (leftStick) {
        if (axisIndex == leftStick->x) return leftX;
        if (axisIndex == leftStick->y) return leftY;
    }
    if (rightStick) {
        if (axisIndex == rightStick->x) return rightX;
        if (axisIndex == rightStick->y) return rightY;
    }
    return -1;
}

// Builds the by-name description once, on the first call, and returns the same object afterwards.
// Pointers to virtual members dispatch on the object, so the methods registered here reach a
// model's overrides and need no second registration there.
runtime::ClassInfo& VorGamepadMapping::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.mappings.VorGamepadMapping", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorGamepadMapping>(i)
            .field("supportsMotion", &VorGamepadMapping::supportsMotion)
            .field("supportsPointer", &VorGamepadMapping::supportsPointer)
            .field("leftStick", &VorGamepadMapping::leftStick)
            .field("rightStick", &VorGamepadMapping::rightStick)
            .property("attachment", &VorGamepadMapping::get_attachment, &VorGamepadMapping::set_attachment,
                      &VorGamepadMapping::attachment)
            .field("manufacturer", &VorGamepadMapping::manufacturer)
            .method("initValues", &VorGamepadMapping::initValues)
            .method("getAnalogStick", &VorGamepadMapping::getAnalogStick)
            .method("getID", &VorGamepadMapping::getID)
            .method("getRawID", &VorGamepadMapping::getRawID)
            .method("isAxisForMotion", &VorGamepadMapping::isAxisForMotion)
            .method("isAxisFlipped", &VorGamepadMapping::isAxisFlipped)
            .method("axisIndexToRawID", &VorGamepadMapping::axisIndexToRawID)
            .method("checkForFakeAxis", &VorGamepadMapping::checkForFakeAxis)
            .method("set_attachment", &VorGamepadMapping::set_attachment)
            .constructor<std::optional<VorGamepadAttachment>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::mappings
