#include "voruda/tweens/misc/NumTween.h"

#include "runtime/ClassBuilder.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::tweens::misc {

void NumTween::construct(const runtime::Value& options, const runtime::Ref<VorTweenManager>& manager) {
    VorTween::construct(options, manager);
}

NumTween* NumTween::tween(double fromValue, double toValue, double duration,
                          const std::function<void(double)>& tweenFunction) {
    _tweenFunction = tweenFunction;
    value = _start = fromValue;
    _range = toValue - fromValue;
    this->duration = duration;
    start();
    return this;
}

void NumTween::update(double elapsed) {
    // Held: its callbacks are given the tween, which one may let go of; the slot holds the function
    // for its call, which may destroy the tween (emptying the field).
    const auto held = weak_from_this().lock();
    VorTween::update(elapsed);
    value = _start + _range * scale;
    if (_tweenFunction) _tweenFunction.call(value);
}

void NumTween::destroy() {
    VorTween::destroy();
    _tweenFunction = nullptr;
}

runtime::ClassInfo& NumTween::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.misc.NumTween", &VorTween::staticClassInfo());
        runtime::ClassBuilder<NumTween>(i)
            .field("value", &NumTween::value)
            .field("_start", &NumTween::_start)
            .field("_range", &NumTween::_range)
            .method("tween", &NumTween::tween)
            .constructor<runtime::Value, runtime::Ref<VorTweenManager>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens::misc
