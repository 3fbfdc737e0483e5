#include "voruda/input/gamepad/lists/VorGamepadPointerValueList.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/lists/VorBaseGamepadList.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::lists {

using runtime::Ref;

void VorGamepadPointerValueList::construct(const Ref<VorGamepad>& gamepad_) { gamepad = gamepad_; }

double VorGamepadPointerValueList::get_X() { return getAxis(VorGamepadInputID::POINTER_X); }
double VorGamepadPointerValueList::get_Y() { return getAxis(VorGamepadInputID::POINTER_Y); }

double VorGamepadPointerValueList::getAxis(int32_t id) {
    auto pad = gamepad.lock();
    return pad && pad->mapping->supportsPointer ? pad->getAxis(id) : 0;
}

bool VorGamepadPointerValueList::get_isSupported() {
    auto pad = gamepad.lock();
    return pad && pad->mapping->supportsPointer;
}

runtime::ClassInfo& VorGamepadPointerValueList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        using L = VorGamepadPointerValueList;
        runtime::ClassInfo i("voruda.input.gamepad.lists.VorGamepadPointerValueList",
                             &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<L>(i)
            .property("X", &L::get_X)
            .property("Y", &L::get_Y)
            .method("getAxis", &L::getAxis)
            .property("isSupported", &L::get_isSupported)
            .constructor<Ref<VorGamepad>>();
        VorBaseGamepadList::addGamepadProperty<L>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::lists
