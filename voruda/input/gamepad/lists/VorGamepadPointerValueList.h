#pragma once

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepad;
}

namespace voruda::input::gamepad::lists {

// A pad's pointer values; exactly 0 unless its mapping reports pointer (`supportsPointer`). It refers
// to its pad weakly; without a pad it answers 0 and false.
class VorGamepadPointerValueList : public runtime::Object {
    RUNTIME_CLASS(VorGamepadPointerValueList)

public:
    void construct(const runtime::Ref<VorGamepad>& gamepad);

    double get_X();
    double get_Y();
    double getAxis(int32_t id);
    bool get_isSupported();

    runtime::WeakRef<VorGamepad> gamepad;
};

}  // namespace voruda::input::gamepad::lists
