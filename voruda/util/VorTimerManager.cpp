#include "voruda/util/VorTimerManager.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/util/VorArrayUtil.h"
#include "voruda/util/VorOutsideCalls.h"
#include "voruda/util/VorTimer.h"

namespace voruda::util {

using runtime::Ref;

void VorTimerManager::construct() {
    VorBasic::construct();
    set_visible(false);
    if (VorG::signals) VorG::signals->stateSwitched->add(clearListener());
}

Ref<runtime::Function> VorTimerManager::clearListener() {
    return runtime::methodOf(selfAs<VorTimerManager>(), &VorTimerManager::clear, "clear");
}

void VorTimerManager::add(const Ref<VorTimer>& timer) { _timers.push_back(timer); }

void VorTimerManager::remove(const Ref<VorTimer>& timer) { VorArrayUtil::fastSplice(_timers, timer); }

void VorTimerManager::update(double elapsed) {
    Timers looped;
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        Ref<VorTimer> timer = _timers[i];
        if (!timer->active || timer->finished || !(timer->time >= 0)) continue;
        int32_t before = timer->_loopsCounter;
        timer->update(elapsed);
        if (timer->_loopsCounter != before) looped.push_back(timer);
    }
    // A timer that an earlier callback of this step cancelled calls nothing; one whose callback
    // throws does not keep the others of this step from theirs.
    VorOutsideCalls calls;
    for (const Ref<VorTimer>& timer : looped)
        if (timer->active) calls.run([&] { timer->onLoopFinished(); });
    calls.finish();
}

void VorTimerManager::completeAll() {
    Timers due;
    for (const auto& timer : _timers)
        if (timer->active && timer->loops > 0) due.push_back(timer);
    // A callback that throws ends its own timer's completion, not the others'.
    VorOutsideCalls calls;
    for (const auto& timer : due) calls.run([&] { completeLoops(timer); });
    calls.finish();
}

void VorTimerManager::completeLoops(const Ref<VorTimer>& timer) {
    // Each timer ends the loops it had left when the call began, at most: a callback that
    // stops the timer, or starts it again (even as an endless one), ends the completion.
    for (int32_t left = timer->loops - timer->_loopsCounter; left > 0; --left) {
        if (!timer->active || timer->finished) break;
        // Adding the time left could fall short of `time` by rounding and end no loop, and
        // the loop's callback would then run once too often.
        timer->_timeCounter = timer->time;
        int32_t before = timer->_loopsCounter;
        timer->update(0);
        int32_t ended = timer->_loopsCounter;
        if (ended == before) break;
        timer->onLoopFinished();
        // start() counts from 0 again: the new run is left to go on.
        if (timer->_loopsCounter != ended) break;
    }
}

void VorTimerManager::clear() {
    for (const auto& timer : _timers) timer->_inManager = false;
    _timers.clear();
}

void VorTimerManager::forEach(const std::function<void(const Ref<VorTimer>&)>& function) {
    // Over the timers as they were: the function may cancel, start or drop any of them.
    const Timers timers = _timers;
    for (const Ref<VorTimer>& timer : timers) function(timer);
}

void VorTimerManager::destroy() {
    clear();
    if (VorG::signals) VorG::signals->stateSwitched->remove(clearListener());
    VorBasic::destroy();
}

runtime::ClassInfo& VorTimerManager::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorTimerManager", &VorBasic::staticClassInfo());
        runtime::ClassBuilder<VorTimerManager>(i)
            .property("_timers", &VorTimerManager::timers)
            .method("add", &VorTimerManager::add)
            .method("remove", &VorTimerManager::remove)
            .method("update", &VorTimerManager::update)
            .method("completeAll", &VorTimerManager::completeAll)
            .method("clear", &VorTimerManager::clear)
            .method("forEach", &VorTimerManager::forEach)
            .method("destroy", &VorTimerManager::destroy)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::util
