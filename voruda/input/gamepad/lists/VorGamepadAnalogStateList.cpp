/*
 * Tells whether the axes of a pad's sticks are in the press state stored at construction. A query
 * by stick id asks the pad's mapping for the stick, takes the axis indices from it and passes them
 * to checkRaw(), which turns an index into the raw id of the axis's button and lets the pad
 * compare states. The whole-stick query combines the answers for both axes.
 */
#include "voruda/input/gamepad/lists/VorGamepadAnalogStateList.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/lists/VorBaseGamepadList.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::lists {

using ID = VorGamepadInputID;
using runtime::Ref;

void VorGamepadAnalogStateList::construct(int32_t status_, const Ref<VorGamepad>& gamepad_) {
    gamepad = gamepad_;
    status = status_;
}

// The plain name asks about the stick as a whole through checkXY(), while the X and Y names look
// at one axis and ignore the other.
bool VorGamepadAnalogStateList::get_LEFT_STICK() { return checkXY(ID::LEFT_ANALOG_STICK); }
bool VorGamepadAnalogStateList::get_LEFT_STICK_X() { return checkX(ID::LEFT_ANALOG_STICK); }
bool VorGamepadAnalogStateList::get_LEFT_STICK_Y() { return checkY(ID::LEFT_ANALOG_STICK); }
bool VorGamepadAnalogStateList::get_RIGHT_STICK() { return checkXY(ID::RIGHT_ANALOG_STICK); }
bool VorGamepadAnalogStateList::get_RIGHT_STICK_X() { return checkX(ID::RIGHT_ANALOG_STICK); }
bool VorGamepadAnalogStateList::get_RIGHT_STICK_Y() { return checkY(ID::RIGHT_ANALOG_STICK); }

// Treats the stick as one control. With status JUST_PRESSED, x just pressed and y released gives
// true; x just pressed while y is already held gives false, since the stick was moving before.
// With JUST_RELEASED, x just released while y is still held gives false, as the stick has not come
// to rest.
bool VorGamepadAnalogStateList::checkXY(int32_t stickID) {
    auto pad = gamepad.lock();
    auto stick = pad ? pad->mapping->getAnalogStick(stickID) : nullptr;
    if (!stick) return false;
    const bool xIn = checkRaw(stick->x, status);
    const bool yIn = checkRaw(stick->y, status);
    // Both states are asked for because an axis in its just-released step has also let go, and
    // each call tests a single state.
    auto resting = [&](int32_t axisIndex) {
        return checkRaw(axisIndex, VorInputState::RELEASED) || checkRaw(axisIndex, VorInputState::JUST_RELEASED);
    };
    if (xIn && yIn) return true;
    // One axis alone decides only if the other is at rest.
    if (xIn) return resting(stick->y);
    if (yIn) return resting(stick->x);
    return false;
}

// The stick can be null when the mapping has none for this id, so it is tested before its x is
// read.
bool VorGamepadAnalogStateList::checkX(int32_t stickID) {
    auto pad = gamepad.lock();
    auto stick = pad ? pad->mapping->getAnalogStick(stickID) : nullptr;
    return stick && checkRaw(stick->x, status);
}

bool VorGamepadAnalogStateList::checkY(int32_t stickID) {
    auto pad = gamepad.lock();
    auto stick = pad ? pad->mapping->getAnalogStick(stickID) : nullptr;
    return stick && checkRaw(stick->y, status);
}

// Takes the state as a parameter instead of using the field, because checkXY() also asks about the
// released states whatever the list's own status is.
bool VorGamepadAnalogStateList::checkRaw(int32_t axisIndex, int32_t status_) {
    auto pad = gamepad.lock();
    return pad && pad->checkStatusRaw(pad->mapping->axisIndexToRawID(axisIndex), status_);
}

runtime::ClassInfo& VorGamepadAnalogStateList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        using L = VorGamepadAnalogStateList;
        runtime::ClassInfo i("voruda.input.gamepad.lists.VorGamepadAnalogStateList",
                             &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<L>(i)
            .field("status", &L::status)
            .property("LEFT_STICK", &L::get_LEFT_STICK)
            .property("LEFT_STICK_X", &L::get_LEFT_STICK_X)
            .property("LEFT_STICK_Y", &L::get_LEFT_STICK_Y)
            .property("RIGHT_STICK", &L::get_RIGHT_STICK)
            .property("RIGHT_STICK_X", &L::get_RIGHT_STICK_X)
            .property("RIGHT_STICK_Y", &L::get_RIGHT_STICK_Y)
            .method("checkXY", &L::checkXY)
            .method("checkX", &L::checkX)
            .method("checkY", &L::checkY)
            .method("checkRaw", &L::checkRaw)
            .constructor<int32_t, Ref<VorGamepad>>();
        // Borrows the helper of VorBaseGamepadList although this class does not derive from it;
        // the template needs only a weak `gamepad` field in L.
        VorBaseGamepadList::addGamepadProperty<L>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::lists
