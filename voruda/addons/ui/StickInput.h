#pragma once

#include <cstdint>

#include "runtime/Object.h"
#include "voruda/addons/ui/XY.h"

namespace voruda::addons::ui {

// One direction of one analog-stick axis: the stick's gamepad input id (LEFT_ANALOG_STICK or
// RIGHT_ANALOG_STICK), the axis, and whether growing axis values are the direction.
class StickInput : public runtime::Object {
    RUNTIME_CLASS(StickInput)

public:
    void construct(int32_t id, XY axis, bool positive);

    int32_t id = 0;
    XY axis = XY::X;
    bool positive = false;
};

}  // namespace voruda::addons::ui
