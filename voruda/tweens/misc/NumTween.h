#pragma once

#include <functional>

#include "voruda/tweens/VorTween.h"

namespace voruda::tweens::misc {

// Moves a number from a start to an end value and hands it to a callback on every update,
// during the delays too (then with the value of the current `scale`).
class NumTween : public VorTween {
    RUNTIME_CLASS(NumTween)

public:
    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    NumTween* tween(double fromValue, double toValue, double duration,
                    const std::function<void(double)>& tweenFunction = {});

    void destroy() override;
    void update(double elapsed) override;

    double value = 0;
    util::VorCallbackSlot<void(double)> _tweenFunction;
    double _start = 0;
    double _range = 0;
};

}  // namespace voruda::tweens::misc
