/*
 * Blinks objects by toggling their visibility from a repeating timer. flicker takes an instance
 * from the pool, gives it a new timer and records it in the map of bound objects; each tick then
 * arrives in flickerProgress, which ends the run on the last loop. Completion, stop and a state
 * switch all finish in release, which removes the map entry before the instance goes back to the
 * pool. The pool and the map are static and shared by all flickers.
 */
#include "voruda/effects/VorFlicker.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorOutsideCalls.h"
#include "voruda/util/VorTimer.h"

namespace voruda::effects {

using runtime::Ref;

util::VorPool<VorFlicker>& VorFlicker::_pool() {
    static util::VorPool<VorFlicker> pool;
    return pool;
}

std::unordered_map<const VorObject*, Ref<VorFlicker>>& VorFlicker::_boundObjects() {
    static std::unordered_map<const VorObject*, Ref<VorFlicker>> bound;
    return bound;
}

Ref<VorFlicker> VorFlicker::flicker(const ObjectRef& object, double duration, double interval, bool endVisibility,
                                    bool forceRestart, Callback completionCallback, Callback progressCallback) {
    if (!object) return nullptr;
    auto& bound = _boundObjects();
    if (auto found = bound.find(object.get()); found != bound.end()) {
        if (!forceRestart) return found->second;
        // Releases the old flicker and its map entry before a new one is bound. It also makes the
        // object visible, so the new run starts from there.
        stopFlickering(object);
    }
    if (interval <= 0) interval = VorG::elapsed;
    if (interval <= 0) {
        // Before the first step: one update step, a rate of 0 counting as 1.
        int32_t rate = VorG::updateFramerate == 0 ? 1 : std::abs(VorG::updateFramerate);
        interval = 1.0 / rate;
    }
    // The switch drops every timer; the flickers they drive go with them.
    if (VorG::signals && VorG::signals->stateSwitched)
        VorG::signals->stateSwitched->add(runtime::functionOf(&VorFlicker::releaseAll, "releaseAll"));
    Ref<VorFlicker> flicker = _pool().get();
    flicker->start(object, duration, interval, endVisibility, std::move(completionCallback),
                   std::move(progressCallback));
    bound[object.get()] = flicker;
    return flicker;
}

bool VorFlicker::isFlickering(const ObjectRef& object) { return object && _boundObjects().contains(object.get()); }

void VorFlicker::stopFlickering(const ObjectRef& object) {
    if (!object) return;
    auto& bound = _boundObjects();
    if (auto found = bound.find(object.get()); found != bound.end()) {
        // A copy, not a reference into the map: stop erases the entry that found points to.
        Ref<VorFlicker> flicker = found->second;
        flicker->stop();
    }
}

void VorFlicker::releaseAll() {
    // Gathered first because release erases from the map, which would invalidate the iterator of a
    // loop running over it.
    std::vector<Ref<VorFlicker>> running;
    for (const auto& [object, flicker] : _boundObjects()) running.push_back(flicker);
    for (const Ref<VorFlicker>& flicker : running) {
        if (flicker->timer) flicker->timer->cancel();
        if (flicker->object) flicker->object->set_visible(flicker->endVisibility);
        flicker->release();
    }
}

// Unlike releaseAll, this cancels no timer and restores no visibility.
void VorFlicker::reset() {
    _boundObjects().clear();
    _pool().clear();
}

void VorFlicker::start(const ObjectRef& object_, double duration_, double interval_, bool endVisibility_,
                       Callback completionCallback_, Callback progressCallback_) {
    object = object_;
    duration = duration_;
    interval = interval_;
    endVisibility = endVisibility_;
    completionCallback = std::move(completionCallback_);
    progressCallback = std::move(progressCallback_);
    // A new timer for each run lets flickerProgress tell this run's ticks from those of an earlier
    // run of the same pooled instance.
    timer = runtime::make<util::VorTimer>();
    // The default duration 1 and interval 0.04 give 25 loops.
    timer->start(interval, runtime::methodOf(selfAs<VorFlicker>(), &VorFlicker::flickerProgress),
                 runtime::Num::toInt(duration / interval));
}

void VorFlicker::stop() {
    if (timer) timer->cancel();
    if (object) object->set_visible(true);
    release();
}

// The object is the map key, so the entry must go before put, which clears the object. Comparing
// the entry with self leaves a different flicker bound to the same object in place.
void VorFlicker::release() {
    auto self = selfAs<VorFlicker>();
    if (object) {
        auto& bound = _boundObjects();
        if (auto found = bound.find(object.get()); found != bound.end() && found->second == self) bound.erase(found);
    }
    _pool().put(self);
}

// With object and timer null, a late tick of the old timer fails the running test in
// flickerProgress.
void VorFlicker::destroy() {
    object = nullptr;
    timer = nullptr;
    completionCallback = nullptr;
    progressCallback = nullptr;
}

void VorFlicker::flickerProgress(const Ref<util::VorTimer>& firedTimer) {
    // A flicker released, or restarted on a timer of its own, is no longer this timer's.
    auto running = [&] { return object && timer && timer == firedTimer; };
    if (!running()) return;
    auto self = selfAs<VorFlicker>();
    object->set_visible(!object->visible);
    // The slots hold their functions for the calls: a callback that stops or restarts this
    // flicker clears the fields. A callback that throws leaves the flicker to end as it would
    // have: the error goes on once it has.
    util::VorOutsideCalls calls;
    if (progressCallback) calls.run([&] { progressCallback.call(self); });
    // The progress callback may have stopped this flicker: then there is nothing to complete.
    if (running() && timer->loops > 0 && timer->loops - timer->_loopsCounter == 0) {
        // An odd number of toggles leaves a visible object hidden, so the final state is set
        // outright.
        object->set_visible(endVisibility);
        if (completionCallback) calls.run([&] { completionCallback.call(self); });
        // If the completion callback restarted the flicker, the pool may have returned this same
        // instance with another timer; releasing it here would end the new run.
        if (running()) release();
    }
    calls.finish();
}

runtime::ClassInfo& VorFlicker::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.effects.VorFlicker", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorFlicker>(i)
            .field("object", &VorFlicker::object)
            .field("endVisibility", &VorFlicker::endVisibility)
            .field("timer", &VorFlicker::timer)
            .field("completionCallback", &VorFlicker::completionCallback)
            .field("progressCallback", &VorFlicker::progressCallback)
            .field("duration", &VorFlicker::duration)
            .field("interval", &VorFlicker::interval)
            .method("stop", &VorFlicker::stop)
            .method("destroy", &VorFlicker::destroy)
            .staticMethod("isFlickering", &VorFlicker::isFlickering)
            .staticMethod("stopFlickering", &VorFlicker::stopFlickering);
        // Omitted arguments take their defaults.
        i.addStaticMethod("flicker", [](const runtime::Values& a) {
            // A null argument counts as omitted. The fallbacks repeat the defaults in the header's
            // declaration, so the two must change together.
            auto at = [&](std::size_t n) { return runtime::detail::argAt(a, n); };
            auto number = [&](std::size_t n, double fallback) { return at(n).isNull() ? fallback : at(n).asFloat(); };
            auto flag = [&](std::size_t n, bool fallback) { return at(n).isNull() ? fallback : at(n).asBool(); };
            return runtime::Value(flicker(at(0).as<VorObject>(), number(1, 1), number(2, 0.04), flag(3, true),
                                          flag(4, true), runtime::fromValue<Callback>(at(5)),
                                          runtime::fromValue<Callback>(at(6))));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::effects
