/*
 * Gives the current analog values of a pad: stick axes, triggers and pointer. The named getters
 * pass a fixed id to one of three lookups, which lock the weak pad reference and forward to the
 * pad's method of the same name. Nothing is stored between calls besides that reference, so a
 * value is as recent as the pad's own.
 */
#include "voruda/input/gamepad/lists/VorGamepadAnalogValueList.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/lists/VorBaseGamepadList.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"

namespace voruda::input::gamepad::lists {

using ID = VorGamepadInputID;
using runtime::Ref;

// Stores the pad weakly, so the list does not keep it alive.
void VorGamepadAnalogValueList::construct(const Ref<VorGamepad>& gamepad_) { gamepad = gamepad_; }

// A stick has one id for both axes, so the axis is chosen by the method, getXAxis() or getYAxis(),
// and not by the id.
double VorGamepadAnalogValueList::get_LEFT_STICK_X() { return getXAxis(ID::LEFT_ANALOG_STICK); }
double VorGamepadAnalogValueList::get_LEFT_STICK_Y() { return getYAxis(ID::LEFT_ANALOG_STICK); }
double VorGamepadAnalogValueList::get_RIGHT_STICK_X() { return getXAxis(ID::RIGHT_ANALOG_STICK); }
double VorGamepadAnalogValueList::get_RIGHT_STICK_Y() { return getYAxis(ID::RIGHT_ANALOG_STICK); }
// Triggers and pointer coordinates have an id for each single axis and so go through getAxis().
double VorGamepadAnalogValueList::get_LEFT_TRIGGER() { return getAxis(ID::LEFT_TRIGGER); }
double VorGamepadAnalogValueList::get_RIGHT_TRIGGER() { return getAxis(ID::RIGHT_TRIGGER); }
double VorGamepadAnalogValueList::get_POINTER_X() { return getAxis(ID::POINTER_X); }
double VorGamepadAnalogValueList::get_POINTER_Y() { return getAxis(ID::POINTER_Y); }

// Without a pad the answer is 0, which a caller cannot tell from an axis that reports 0. The
// locked reference holds the pad for the length of the call.
double VorGamepadAnalogValueList::getAxis(int32_t id) {
    auto pad = gamepad.lock();
    return pad ? pad->getAxis(id) : 0;
}

// Expects the id of a stick, such as LEFT_ANALOG_STICK, where getAxis() expects the id of an axis.
double VorGamepadAnalogValueList::getXAxis(int32_t stickID) {
    auto pad = gamepad.lock();
    return pad ? pad->getXAxis(stickID) : 0;
}

double VorGamepadAnalogValueList::getYAxis(int32_t stickID) {
    auto pad = gamepad.lock();
    return pad ? pad->getYAxis(stickID) : 0;
}

// The named values are registered as properties with a getter alone, so they can be read but not
// assigned by name; the three lookups are methods because they need an id.
runtime::ClassInfo& VorGamepadAnalogValueList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        using L = VorGamepadAnalogValueList;
        runtime::ClassInfo i("voruda.input.gamepad.lists.VorGamepadAnalogValueList",
                             &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<L>(i)
            .property("LEFT_STICK_X", &L::get_LEFT_STICK_X)
            .property("LEFT_STICK_Y", &L::get_LEFT_STICK_Y)
            .property("RIGHT_STICK_X", &L::get_RIGHT_STICK_X)
            .property("RIGHT_STICK_Y", &L::get_RIGHT_STICK_Y)
            .property("LEFT_TRIGGER", &L::get_LEFT_TRIGGER)
            .property("RIGHT_TRIGGER", &L::get_RIGHT_TRIGGER)
            .property("POINTER_X", &L::get_POINTER_X)
            .property("POINTER_Y", &L::get_POINTER_Y)
            .method("getAxis", &L::getAxis)
            .method("getXAxis", &L::getXAxis)
            .method("getYAxis", &L::getYAxis)
            .constructor<Ref<VorGamepad>>();
        // Makes the pad replaceable by name, after which the getters read from the new one.
        VorBaseGamepadList::addGamepadProperty<L>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::lists
