#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace voruda::system::replay {

// One key's snapshot in a keyboard record: its code and its press state.
class CodeValuePair : public runtime::Object {
    RUNTIME_CLASS(CodeValuePair)

public:
    void construct(int32_t code = 0, int32_t value = 0);

    int32_t code = 0;
    int32_t value = 0;
};

}  // namespace voruda::system::replay
