#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace voruda::system::replay {

// The mouse's snapshot: global position, the left button's state and the wheel.
class MouseRecord : public runtime::Object {
    RUNTIME_CLASS(MouseRecord)

public:
    void construct(int32_t x = 0, int32_t y = 0, int32_t button = 0, int32_t wheel = 0);

    int32_t x = 0;
    int32_t y = 0;
    int32_t button = 0;
    int32_t wheel = 0;
};

}  // namespace voruda::system::replay
