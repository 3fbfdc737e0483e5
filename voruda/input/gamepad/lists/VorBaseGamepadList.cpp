/*
 * Answers whether buttons of one pad are in the press state stored at construction. A query locks
 * the weak pad reference first, then leaves the comparison to the pad's checkStatusRaw(), which
 * expects raw ids.
 */
#include "voruda/input/gamepad/lists/VorBaseGamepadList.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadButton.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::lists {

using runtime::Ref;

void VorBaseGamepadList::construct(int32_t status_, const Ref<VorGamepad>& gamepad_) {
    status = status_;
    gamepad = gamepad_;
}

bool VorBaseGamepadList::check(int32_t id) {
    auto pad = gamepad.lock();
    // The mapping turns the id into the pad's own raw number first; checkRaw() is for callers who
    // already have that number.
    return pad && pad->checkStatusRaw(pad->mapping->getRawID(id), status);
}

bool VorBaseGamepadList::checkRaw(int32_t rawID) {
    auto pad = gamepad.lock();
    return pad && pad->checkStatusRaw(rawID, status);
}

bool VorBaseGamepadList::get_ANY() {
    auto pad = gamepad.lock();
    if (!pad) return false;
    // Entries can hold a null button and are then passed over. The state is looked up by the
    // button's own ID, not by the map key, and the search ends at the first match.
    for (const auto& [rawID, button] : pad->buttons)
        if (button && pad->checkStatusRaw(button->ID, status)) return true;
    return false;
}

runtime::ClassInfo& VorBaseGamepadList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.lists.VorBaseGamepadList", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorBaseGamepadList>(i)
            .field("status", &VorBaseGamepadList::status)
            .property("ANY", &VorBaseGamepadList::get_ANY)
            .method("check", &VorBaseGamepadList::check)
            .method("checkRaw", &VorBaseGamepadList::checkRaw)
            .method("get_ANY", &VorBaseGamepadList::get_ANY)
            .constructor<int32_t, Ref<VorGamepad>>();
        // Registered apart from the chain above because the field is a weak reference, which has
        // to be locked to be read.
        VorBaseGamepadList::addGamepadProperty<VorBaseGamepadList>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::lists
