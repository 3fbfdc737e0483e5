#include "voruda/input/gamepad/lists/VorGamepadMotionValueList.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/lists/VorBaseGamepadList.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::lists {

using runtime::Ref;

void VorGamepadMotionValueList::construct(const Ref<VorGamepad>& gamepad_) { gamepad = gamepad_; }

double VorGamepadMotionValueList::get_TILT_PITCH() { return getAxis(VorGamepadInputID::TILT_PITCH); }
double VorGamepadMotionValueList::get_TILT_ROLL() { return getAxis(VorGamepadInputID::TILT_ROLL); }

double VorGamepadMotionValueList::getAxis(int32_t id) {
    auto pad = gamepad.lock();
    return pad && pad->mapping->supportsMotion ? pad->getAxis(id) : 0;
}

bool VorGamepadMotionValueList::get_isSupported() {
    auto pad = gamepad.lock();
    return pad && pad->mapping->supportsMotion;
}

runtime::ClassInfo& VorGamepadMotionValueList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        using L = VorGamepadMotionValueList;
        runtime::ClassInfo i("voruda.input.gamepad.lists.VorGamepadMotionValueList",
                             &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<L>(i)
            .property("TILT_PITCH", &L::get_TILT_PITCH)
            .property("TILT_ROLL", &L::get_TILT_ROLL)
            .method("getAxis", &L::getAxis)
            .property("isSupported", &L::get_isSupported)
            .constructor<Ref<VorGamepad>>();
        VorBaseGamepadList::addGamepadProperty<L>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::lists
