#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"

namespace voruda::input {

// The four press states of an input, plain integers. A just-state lasts one update step.
class VorInputState {
public:
    static constexpr int32_t JUST_RELEASED = -1;
    static constexpr int32_t RELEASED = 0;
    static constexpr int32_t PRESSED = 1;
    static constexpr int32_t JUST_PRESSED = 2;

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::input
