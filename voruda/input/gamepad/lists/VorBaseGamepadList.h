#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Convert.h"

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepad;
}

namespace voruda::input::gamepad::lists {

// A view of one pad's buttons in one press state, compared exactly (the pressed list leaves out
// a button in its just-pressed step). It refers to its pad weakly; without a pad it answers
// false.
class VorBaseGamepadList : public runtime::Object {
    RUNTIME_CLASS(VorBaseGamepadList)

public:
    void construct(int32_t status, const runtime::Ref<VorGamepad>& gamepad);

    bool check(int32_t id);
    bool checkRaw(int32_t rawID);
    // Whether any existing button is in the list's state.
    bool get_ANY();

    int32_t status = 0;
    runtime::WeakRef<VorGamepad> gamepad;

    // The by-name `gamepad` of a list class L that refers to its pad weakly: it reads the pad
    // (null once gone) and writes the reference.
    template <class L>
    static void addGamepadProperty(runtime::ClassInfo& info) {
        info.addProperty(
            "gamepad", [](runtime::Object& o) { return runtime::toValue(static_cast<L&>(o).gamepad.lock()); },
            [](runtime::Object& o, const runtime::Value& v) {
                static_cast<L&>(o).gamepad = runtime::fromValue<runtime::Ref<VorGamepad>>(v);
            });
    }
};

}  // namespace voruda::input::gamepad::lists
