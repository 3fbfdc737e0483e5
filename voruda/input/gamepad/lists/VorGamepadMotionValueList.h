#pragma once

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepad;
}

namespace voruda::input::gamepad::lists {

// A pad's tilt values; exactly 0 unless its mapping reports tilt (`supportsMotion`). It refers
// to its pad weakly; without a pad it answers 0 and false.
class VorGamepadMotionValueList : public runtime::Object {
    RUNTIME_CLASS(VorGamepadMotionValueList)

public:
    void construct(const runtime::Ref<VorGamepad>& gamepad);

    double get_TILT_PITCH();
    double get_TILT_ROLL();
    double getAxis(int32_t id);
    bool get_isSupported();

    runtime::WeakRef<VorGamepad> gamepad;
};

}  // namespace voruda::input::gamepad::lists
