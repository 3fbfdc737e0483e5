#pragma once

#include <functional>

#include "voruda/math/VorPoint.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::math {

// A point that calls back after every change: the x callback after each change of x, the y
// callback after each change of y, the xy callback after every `set`. A missing y or xy callback
// is the x callback. Never pooled.
class VorCallbackPoint : public VorPoint {
    RUNTIME_CLASS(VorCallbackPoint)

public:
    using Callback = std::function<void(VorPoint&)>;

    void construct(Callback setXCallback, Callback setYCallback = {}, Callback setXYCallback = {});

    VorPoint* set(double x = 0, double y = 0) override;
    double set_x(double value) override;
    double set_y(double value) override;
    void destroy() override;
    void put() override {}

    util::VorCallbackSlot<void(VorPoint&)> _setXCallback;
    util::VorCallbackSlot<void(VorPoint&)> _setYCallback;
    util::VorCallbackSlot<void(VorPoint&)> _setXYCallback;
};

}  // namespace voruda::math
