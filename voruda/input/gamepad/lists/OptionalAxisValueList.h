#pragma once

#include <cstdint>

#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/input/gamepad/lists/VorBaseGamepadList.h"

namespace voruda::input::gamepad {
class VorGamepad;
}

namespace voruda::input::gamepad::mappings {
class VorGamepadMapping;
}

namespace voruda::input::gamepad::lists {

// What the motion and the pointer list share: a pad's values of a kind of axis that only some
// models report, exactly 0 unless the pad's mapping reports that kind. It refers to its pad
// weakly; without a pad it answers 0 and false.
class OptionalAxisValueList : public runtime::Object {
public:
    void construct(const runtime::Ref<VorGamepad>& gamepad);

    double getAxis(int32_t id);
    bool get_isSupported();

    runtime::WeakRef<VorGamepad> gamepad;

protected:
    // `supported` is the mapping's flag for the kind of axis.
    explicit OptionalAxisValueList(bool mappings::VorGamepadMapping::*supported)
        : supported_(supported) {}

    // The by-name members that follow a list class L's own values: getAxis, isSupported,
    // creation with a pad, and the pad.
    template <class L>
    static void addSharedMembers(runtime::ClassInfo& info) {
        runtime::ClassBuilder<L>(info)
            .method("getAxis", &L::getAxis)
            .property("isSupported", &L::get_isSupported)
            .template constructor<runtime::Ref<VorGamepad>>();
        VorBaseGamepadList::addGamepadProperty<L>(info);
    }

private:
    bool mappings::VorGamepadMapping::*supported_;
};

}  // namespace voruda::input::gamepad::lists
