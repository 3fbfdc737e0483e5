/*
 * Expands one list of name and id pairs twice, first into getter bodies and then into their
 * runtime registration, so a button added to the list gets both. Each getter passes its logical id
 * to the inherited check.
 */
#include "voruda/input/gamepad/lists/VorGamepadButtonList.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"

namespace voruda::input::gamepad::lists {

#define VORUDA_GAMEPAD_BUTTON_GETTER(name, id) \
    bool VorGamepadButtonList::get_##name() { return check(VorGamepadInputID::id); }
VORUDA_GAMEPAD_BUTTON_LIST(VORUDA_GAMEPAD_BUTTON_GETTER)
#undef VORUDA_GAMEPAD_BUTTON_GETTER

runtime::ClassInfo& VorGamepadButtonList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad.lists.VorGamepadButtonList",
                             &VorBaseGamepadList::staticClassInfo());
        runtime::ClassBuilder<VorGamepadButtonList> builder(i);
// Runtime callers see the name, not the id: LEFT_TRIGGER is registered under that name although
// its getter checks LEFT_TRIGGER_FAKE.
#define VORUDA_GAMEPAD_BUTTON_PROPERTY(name, id) \
    builder.property(#name, &VorGamepadButtonList::get_##name).method("get_" #name, &VorGamepadButtonList::get_##name);
        VORUDA_GAMEPAD_BUTTON_LIST(VORUDA_GAMEPAD_BUTTON_PROPERTY)
#undef VORUDA_GAMEPAD_BUTTON_PROPERTY
        builder.constructor<int32_t, runtime::Ref<VorGamepad>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad::lists
