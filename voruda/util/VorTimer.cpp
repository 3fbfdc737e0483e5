#include "voruda/util/VorTimer.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorOutsideCalls.h"
#include "voruda/util/VorTimerManager.h"

namespace voruda::util {

using runtime::Ref;

Ref<VorTimerManager> VorTimer::globalManager;

void VorTimer::resetStatics() { globalManager = nullptr; }

void VorTimer::construct(const Ref<VorTimerManager>& manager) { _manager = manager ? manager : globalManager; }

Ref<VorTimer> VorTimer::start(double duration, const Ref<runtime::Function>& callback, int32_t loopCount) {
    auto self = selfAs<VorTimer>();
    if (auto m = manager(); m && !_inManager) {
        m->add(self);
        _inManager = true;
    }
    active = true;
    finished = false;
    time = std::fabs(duration);
    // Wrapping like the runtime's int32 arithmetic: the lowest integer stays as it is.
    loops = loopCount < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(loopCount)) : loopCount;
    onComplete = callback;
    _timeCounter = 0;
    _loopsCounter = 0;
    return self;
}

Ref<VorTimer> VorTimer::reset(double newDuration) {
    return start(newDuration < 0 ? time : newDuration, onComplete, loops);
}

void VorTimer::cancel() {
    // Held: the manager's list may be the timer's last holder.
    const Ref<VorTimer> self = selfAs<VorTimer>();
    finished = true;
    active = false;
    if (auto m = manager(); m && _inManager) {
        m->remove(self);
        _inManager = false;
    }
}

void VorTimer::update(double elapsed) {
    _timeCounter += elapsed;
    while (_timeCounter >= time && active && !finished) {
        _timeCounter -= time;
        ++_loopsCounter;
        if (loops > 0 && _loopsCounter >= loops) finished = true;
        // An endless loop of no length would never let the counter fall below `time`.
        if (loops == 0 && time <= 0) break;
    }
}

void VorTimer::onLoopFinished() {
    // Held for the call: the callback may destroy this timer (which lets go of the callback) or
    // let go of it.
    const Ref<VorTimer> self = selfAs<VorTimer>();
    // A finished timer leaves its manager even when the callback throws.
    VorOutsideCalls::thenEnd([&] { if (onComplete) onComplete.call(self); }, [&] { if (finished) cancel(); });
}

void VorTimer::destroy() { onComplete = nullptr; }

runtime::ClassInfo& VorTimer::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorTimer", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorTimer>(i)
            .property("manager", &VorTimer::manager, &VorTimer::set_manager)
            .field("time", &VorTimer::time)
            .field("loops", &VorTimer::loops)
            .field("active", &VorTimer::active)
            .field("finished", &VorTimer::finished)
            .field("onComplete", &VorTimer::onComplete)
            .field("_timeCounter", &VorTimer::_timeCounter)
            .field("_loopsCounter", &VorTimer::_loopsCounter)
            .field("_inManager", &VorTimer::_inManager)
            .property("timeLeft", &VorTimer::get_timeLeft)
            .property("elapsedTime", &VorTimer::get_elapsedTime)
            .property("loopsLeft", &VorTimer::get_loopsLeft)
            .property("elapsedLoops", &VorTimer::get_elapsedLoops)
            .property("progress", &VorTimer::get_progress)
            .method("start", &VorTimer::start)
            .method("reset", &VorTimer::reset)
            .method("cancel", &VorTimer::cancel)
            .method("update", &VorTimer::update)
            .method("onLoopFinished", &VorTimer::onLoopFinished)
            .method("destroy", &VorTimer::destroy)
            .staticField("globalManager", &VorTimer::globalManager)
            .constructor<Ref<VorTimerManager>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::util
