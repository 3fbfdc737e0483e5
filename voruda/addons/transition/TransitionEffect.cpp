/*
 * Carries the ending shared by the transition effects. start records that the effect is running
 * and which status it must end at; a subclass does the visible work and calls delayThenFinish when
 * done. The timer then leads to onFinish, which sets finished and runs the callback.
 */
#include "voruda/addons/transition/TransitionEffect.h"

#include "runtime/ClassBuilder.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/util/VorTimer.h"

namespace voruda::addons::transition {

using runtime::Ref;

void TransitionEffect::construct(const Ref<TransitionData>& data) {
    _finalDelayTime = 0;
    finished = false;
    _started = false;
    _data = data;
    VorTypedSpriteGroup::construct(0, 0, 0);
}

// Overrides call this first: the tiles compare themselves with _endStatus, and their update checks
// them only while _started is set.
void TransitionEffect::start(int32_t status) {
    _started = true;
    _endStatus = status == TransitionStatus::IN ? TransitionStatus::FULL : TransitionStatus::EMPTY;
}

// Does nothing here; the tiles override it, while the fade leaves it as it is.
void TransitionEffect::setStatus(int32_t) {}

void TransitionEffect::delayThenFinish() {
    // A second call replaces the pending timer, so the delay counts from the latest call and only
    // one finish is due.
    if (_finishTimer) _finishTimer->cancel();
    _finishTimer = runtime::make<util::VorTimer>(util::VorTimer::globalManager);
    _finishTimer->start(_finalDelayTime, runtime::methodOf(selfAs<TransitionEffect>(), &TransitionEffect::onFinish),
                        1);
}

void TransitionEffect::onFinish(const Ref<util::VorTimer>&) {
    // Dropped first, so a callback that destroys this effect does not cancel the timer that is
    // just firing.
    _finishTimer = nullptr;
    finished = true;
    if (finishCallback) {
        // Taken out before the call, so it runs once; the call may destroy this effect.
        const auto callback = std::move(finishCallback);
        finishCallback = nullptr;
        callback.call();
    }
}

void TransitionEffect::destroy() {
    VorTypedSpriteGroup::destroy();
    finishCallback = nullptr;
    // The member is cleared before the cancel, so a repeated destroy finds no timer.
    if (Ref<util::VorTimer> timer = _finishTimer) {
        _finishTimer = nullptr;
        timer->cancel();
        timer->destroy();
    }
}

runtime::ClassInfo& TransitionEffect::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.transition.TransitionEffect",
                             &group::VorTypedSpriteGroup::staticClassInfo());
        runtime::ClassBuilder<TransitionEffect>(i)
            .field("finishCallback", &TransitionEffect::finishCallback)
            .field("finished", &TransitionEffect::finished)
            .field("_started", &TransitionEffect::_started)
            .field("_endStatus", &TransitionEffect::_endStatus)
            .field("_finalDelayTime", &TransitionEffect::_finalDelayTime)
            .field("_data", &TransitionEffect::_data)
            .method("start", &TransitionEffect::start)
            .method("setStatus", &TransitionEffect::setStatus)
            .method("delayThenFinish", &TransitionEffect::delayThenFinish)
            .method("onFinish", &TransitionEffect::onFinish)
            .method("destroy", &TransitionEffect::destroy)
            .constructor<Ref<TransitionData>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
