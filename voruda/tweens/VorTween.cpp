/*
 * Runs one tween's clock, turns it into a scale and decides what follows when the run ends.
 * start() resets the clock, update() advances it, waits out the delay, computes scale and calls
 * back, but at the end it only sets finished; finish() is a separate call that reports completion
 * and then loops, or ends the tween and starts the next one in its chain. The clock includes the
 * delay, so progress is always counted from the delay onwards. The static factories forward to
 * globalManager, which must be set before they are used.
 */
#include "voruda/tweens/VorTween.h"

#include <algorithm>
#include <cmath>

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/tweens/misc/AngleTween.h"
#include "voruda/tweens/misc/ColorTween.h"
#include "voruda/tweens/misc/NumTween.h"
#include "voruda/tweens/misc/VarTween.h"
#include "voruda/tweens/motion/CircularMotion.h"
#include "voruda/tweens/motion/CubicMotion.h"
#include "voruda/tweens/motion/LinearMotion.h"
#include "voruda/tweens/motion/LinearPath.h"
#include "voruda/tweens/motion/QuadMotion.h"
#include "voruda/tweens/motion/QuadPath.h"
#include "voruda/util/VorOutsideCalls.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::tweens {

using runtime::Ref;
using runtime::Value;

// Shared by all tweens: the factories require it, construct() falls back to it, and wait() prefers
// it to the tween's own manager.
Ref<VorTweenManager> VorTween::globalManager;

void VorTween::reset() { globalManager = nullptr; }

namespace {

VorTweenManager& global() {
    if (!VorTween::globalManager) throw runtime::Error("VorTween.globalManager is not set");
    return *VorTween::globalManager;
}

}  // namespace

// Options that are given pass through as they are; null becomes a new object holding only a type,
// so construct() can read both the same way.
Value VorTween::resolveTweenOptions(const Value& options) {
    if (!options.isNull()) return options;
    auto fresh = runtime::AnonObject::make();
    fresh->set("type", Value(ONESHOT));
    return Value(fresh);
}

// Options may be an anonymous object or an instance of a class. The instance is asked whether it
// has the field first, and a missing one reads as null.
Value VorTween::option(const Value& options, const char* name) {
    if (auto anon = options.asAnonObject()) return anon->get(name);
    if (runtime::Reflect::hasField(options, name)) return runtime::Reflect::field(options, name);
    return Value();
}

void VorTween::construct(const Value& options, const Ref<VorTweenManager>& manager) {
    Value resolved = resolveTweenOptions(options);
    Value typeOption = option(resolved, "type");
    if (typeOption.isNull()) {
        typeOption = Value(ONESHOT);
        // The default type is written back only where there is room for it: an instance of a class
        // without a type field is left alone.
        if (resolved.isAnonObject() || runtime::Reflect::hasField(resolved, "type"))
            runtime::Reflect::setField(resolved, "type", typeOption);
    }
    type = normalizeType(typeOption.asInt());
    backward = (type & BACKWARD) != 0;
    onStart = option(resolved, "onStart").asFunction();
    onUpdate = option(resolved, "onUpdate").asFunction();
    onComplete = option(resolved, "onComplete").asFunction();
    ease = option(resolved, "ease").asFunction();
    set_startDelay(runtime::fromValue<double>(option(resolved, "startDelay")));
    set_loopDelay(runtime::fromValue<double>(option(resolved, "loopDelay")));
    // The fallback is taken once, here. Replacing globalManager later does not move tweens that
    // already exist.
    _manager = manager ? manager : globalManager;
}

// This and the factories below pass their arguments on unchanged and throw when globalManager is
// not set.
Ref<misc::VarTween> VorTween::tween(const Value& object, const Value& values, double duration,
                                    const Value& options) {
    return global().tween(object, values, duration, options);
}

Ref<misc::NumTween> VorTween::num(double fromValue, double toValue, double duration, const Value& options,
                                  const std::function<void(double)>& tweenFunction) {
    return global().num(fromValue, toValue, duration, options, tweenFunction);
}

Ref<misc::AngleTween> VorTween::angle(const Ref<VorSprite>& sprite, double fromAngle, double toAngle,
                                      double duration, const Value& options) {
    return global().angle(sprite, fromAngle, toAngle, duration, options);
}

Ref<misc::ColorTween> VorTween::color(const Ref<VorSprite>& sprite, double duration, util::VorColor fromColor,
                                      util::VorColor toColor, const Value& options) {
    return global().color(sprite, duration, fromColor, toColor, options);
}

Ref<motion::LinearMotion> VorTween::linearMotion(const Ref<VorObject>& object, double fromX, double fromY, double toX,
                                                 double toY, double durationOrSpeed, bool useDuration,
                                                 const Value& options) {
    return global().linearMotion(object, fromX, fromY, toX, toY, durationOrSpeed, useDuration, options);
}

Ref<motion::QuadMotion> VorTween::quadMotion(const Ref<VorObject>& object, double fromX, double fromY,
                                             double controlX, double controlY, double toX, double toY,
                                             double durationOrSpeed, bool useDuration, const Value& options) {
    return global().quadMotion(object, fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration,
                               options);
}

Ref<motion::CubicMotion> VorTween::cubicMotion(const Ref<VorObject>& object, double fromX, double fromY, double aX,
                                               double aY, double bX, double bY, double toX, double toY,
                                               double duration, const Value& options) {
    return global().cubicMotion(object, fromX, fromY, aX, aY, bX, bY, toX, toY, duration, options);
}

Ref<motion::CircularMotion> VorTween::circularMotion(const Ref<VorObject>& object, double centerX, double centerY,
                                                     double radius, double angle, bool clockwise,
                                                     double durationOrSpeed, bool useDuration, const Value& options) {
    return global().circularMotion(object, centerX, centerY, radius, angle, clockwise, durationOrSpeed, useDuration,
                                   options);
}

Ref<motion::LinearPath> VorTween::linearPath(const Ref<VorObject>& object, const Points& points,
                                             double durationOrSpeed, bool useDuration, const Value& options) {
    return global().linearPath(object, points, durationOrSpeed, useDuration, options);
}

Ref<motion::QuadPath> VorTween::quadPath(const Ref<VorObject>& object, const Points& points, double durationOrSpeed,
                                         bool useDuration, const Value& options) {
    return global().quadPath(object, points, durationOrSpeed, useDuration, options);
}

// Keeps type from being 0 or a bare BACKWARD when it is set through construct() or set_type().
// Combinations such as LOOPING | BACKWARD pass unchanged.
int32_t VorTween::normalizeType(int32_t value) {
    if (value == 0) return ONESHOT;
    if (value == BACKWARD) return PERSIST | BACKWARD;
    return value;
}

VorTween* VorTween::start() {
    // Counted so that finish() can tell whether the completion callback began a new run.
    ++_starts;
    _secondsSinceStart = 0;
    _waitingForRestart = false;
    // executions is not reset here, so a tween that has completed once waits for loopDelay on
    // later starts, also when it is started by hand.
    _delayToUse = executions > 0 ? loopDelay : startDelay;
    // A zero duration runs as well: it completes on its first update at or past the delay, so
    // nothing waiting on it (a chain, a completion callback) is left stalled.
    active = true;
    _running = false;
    finished = false;
    return this;
}

// On an inactive tween the request is only noted; set_active(true) carries it out. That way a
// paused tween does not resume by itself.
void VorTween::restart() {
    if (active)
        start();
    else
        _waitingForRestart = true;
}

double VorTween::applyEase(double value) const {
    Value result = ease.call(value);
    // An ease that returns nothing counts as 0, which holds the tween at its start, or at its end
    // when it runs backward.
    return result.isNull() ? 0.0 : result.asFloat();
}

void VorTween::call(const util::VorCallbackSlot<runtime::Function>& callback) {
    // The slot holds the function for the call: the callback may destroy this tween, which
    // empties the field.
    if (callback) callback.call(std::static_pointer_cast<VorTween>(shared_from_this()));
}

void VorTween::update(double elapsed) {
    // Held for the step: its callbacks are given the tween, which the ease or one of them may
    // let go of.
    const auto held = weak_from_this().lock();
    _secondsSinceStart += elapsed;
    double delay = executions > 0 ? loopDelay : startDelay;
    if (_secondsSinceStart < delay) return;
    // With a delay of 0.5, a duration of 2 and the clock at 1.5, scale is 0.5. A zero duration is
    // treated as complete, which avoids dividing by 0.
    scale = duration == 0 ? 1.0 : std::max(_secondsSinceStart - delay, 0.0) / duration;
    if (ease) scale = applyEase(scale);
    // Flipped after easing, so a backward run retraces the same curve: quadIn at half way gives
    // 0.25 forward and 0.75 backward.
    if (backward) scale = 1 - scale;
    // The clock must be past the delay, not just at it. _running limits the call to once per run,
    // and start() clears it.
    if (_secondsSinceStart > delay && !_running) {
        _running = true;
        call(onStart);
    }
    if (_secondsSinceStart >= delay + duration) {
        finished = true;
        // The last step nearly always overshoots, so the exact end value replaces the computed
        // one. This also discards what an ease makes of a value above 1, such as the not-a-number
        // of VorEase::circIn. onUpdate is not called for this step; onComplete follows from
        // finish().
        scale = backward ? 0.0 : 1.0;
    } else {
        call(onUpdate);
    }
}

void VorTween::finish() {
    // Keeps the tween alive until the method returns, since the callback or the removal from the
    // manager may drop the last other reference.
    Ref<VorTween> self = std::static_pointer_cast<VorTween>(shared_from_this());
    // Raised before onComplete, so the callback sees this run counted, and a start() from inside
    // it already uses loopDelay.
    executions += 1;
    const std::uint64_t starts = _starts;
    // The run ends (loops on, or leaves its manager) even when the completion throws, so it is
    // not completed a second time at the next step.
    util::VorOutsideCalls::thenEnd([&] { call(onComplete); }, [&] {
        // Started again by its completion: the new run is left to go on.
        if (_starts != starts) return;
        // Without the direction bit, LOOPING | BACKWARD is handled as LOOPING.
        int32_t t = type & ~BACKWARD;
        if (t == LOOPING || t == PINGPONG) {
            // fmod by 0 and the division below would give not a number, so a run without length
            // goes straight back to its beginning.
            if (duration == 0) {
                _secondsSinceStart = _delayToUse;
                scale = 0;
            } else {
                // Carries the overshoot into scale: with a delay of 0.5, a duration of 2 and the
                // clock at 4.7, 4.2 leaves 0.2 after whole runs, the clock becomes 0.7 and scale
                // 0.1.
                _secondsSinceStart = std::fmod(_secondsSinceStart - _delayToUse, duration) + _delayToUse;
                scale = std::max(_secondsSinceStart - _delayToUse, 0.0) / duration;
                if (ease && scale > 0 && scale < 1) scale = applyEase(scale);
            }
            if (t == PINGPONG) {
                // Only the field flips; type keeps its BACKWARD bit. The scale computed above is
                // mirrored to suit the new direction.
                backward = !backward;
                if (backward) scale = 1 - scale;
            }
            // Comes last because start() sets the clock to 0 and picks a new delay, while the
            // lines above still need the old ones.
            restart();
            return;
        }
        // PERSIST stays in its manager; ONESHOT, and any type that is none of the four, leaves it.
        onEnd();
        // Parks the clock at the end of the run. After a first run with a delay of 0.5 and a
        // duration of 2 it stands at 2.5, so get_percent() reads 1 whatever the overshoot was.
        _secondsSinceStart = startDelay + duration;
        if (t != PERSIST) {
            if (auto m = manager()) m->remove(self);
        }
    });
}

// The tween is marked as ended before the next one starts. Looping types do not get here from
// finish(), so their chain waits until cancel().
void VorTween::onEnd() {
    setVarsOnEnd();
    processTweenChain();
}

void VorTween::setVarsOnEnd() {
    set_active(false);
    _running = false;
    finished = true;
}

void VorTween::processTweenChain() {
    if (_chainedTweens.empty()) return;
    Ref<VorTween> next = _chainedTweens.front();
    // Removed before doNextTween() passes the rest on, otherwise the next tween would receive
    // itself in its own chain. With B and C chained, B starts and takes over C, and this tween
    // keeps nothing.
    _chainedTweens.erase(_chainedTweens.begin());
    doNextTween(next);
    _chainedTweens.clear();
}

void VorTween::doNextTween(const Ref<VorTween>& tween) {
    if (!tween) return;
    // A tween that is already running is not restarted, but it still takes over the rest of the
    // chain.
    if (!tween->active) {
        tween->start();
        if (auto m = manager()) {
            // The manager whose list now holds it is its manager from here on.
            tween->_manager = m;
            m->add(tween);
        }
    }
    tween->setChain(_chainedTweens);
}

void VorTween::setChain(const std::vector<Ref<VorTween>>& chain) {
    // Appended, not replaced: a tween with X in its own chain that is handed C runs X first, then
    // C.
    _chainedTweens.insert(_chainedTweens.end(), chain.begin(), chain.end());
}

void VorTween::addChainedTween(const Ref<VorTween>& tween) {
    if (!tween) return;
    // The tween must not run while it waits its turn, so it is stopped and taken out of its
    // manager; doNextTween() starts it and adds it again. Until then it reads as finished.
    tween->setVarsOnEnd();
    if (auto m = tween->manager()) m->remove(tween, false);
    _chainedTweens.push_back(tween);
}

// Returns this tween, not the added one, so a.then(b).then(c) builds the chain b, c on a.
VorTween* VorTween::then(const Ref<VorTween>& tween) {
    addChainedTween(tween);
    return this;
}

VorTween* VorTween::wait(double delay) {
    Ref<VorTweenManager> m = globalManager ? globalManager : manager();
    if (!m) throw runtime::Error("VorTween.wait needs a tween manager");
    // The pause is a number tween from 0 to 0 whose only effect is the time it takes before the
    // chain moves on.
    addChainedTween(m->num(0, 0, delay));
    return this;
}

VorTween* VorTween::setDelays(double startDelayValue, double loopDelayValue) {
    set_startDelay(startDelayValue);
    set_loopDelay(loopDelayValue);
    return this;
}

void VorTween::cancel() {
    Ref<VorTween> self = std::static_pointer_cast<VorTween>(shared_from_this());
    // Ending through onEnd() means the next chained tween starts even though this one was cut
    // short. onComplete is not called and executions does not change.
    onEnd();
    if (auto m = manager()) m->remove(self);
}

// Drops the callbacks, the manager and the waiting chain without starting the next tween, unlike
// cancel().
void VorTween::destroy() {
    ease = nullptr;
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    _manager.reset();
    _chainedTweens.clear();
}

bool VorTween::set_active(bool value) {
    active = value;
    // Resuming carries out a restart() that was asked for while the tween was inactive. Otherwise
    // the run continues where its clock stopped.
    if (_waitingForRestart && value) start();
    return value;
}

int32_t VorTween::set_type(int32_t value) {
    type = normalizeType(value);
    // Resets the direction to the one in type, so a PINGPONG tween on its way back loses its flip.
    backward = (type & BACKWARD) != 0;
    return type;
}

double VorTween::set_startDelay(double value) {
    // The sign is dropped, so -0.5 becomes a delay of 0.5.
    double d = std::fabs(value);
    if (executions == 0) {
        // get_percent() has to be read before _delayToUse changes, because it counts from the old
        // delay. Once a run has completed, only the stored value changes, as later runs wait for
        // loopDelay.
        _secondsSinceStart = duration * get_percent() + std::max(d - startDelay, 0.0);
        _delayToUse = d;
    }
    return startDelay = d;
}

double VorTween::set_loopDelay(double value) {
    double d = std::fabs(value);
    // The counterpart of set_startDelay(): before the first completion, as in construct(), the
    // value is only stored for later runs.
    if (executions > 0) {
        _secondsSinceStart = duration * get_percent() + std::max(d - loopDelay, 0.0);
        _delayToUse = d;
    }
    return loopDelay = d;
}

// Linear progress of the clock, without the ease and direction that go into scale. It is 0 during
// the delay and may pass 1 after an overshoot.
double VorTween::get_percent() const {
    // Without a length the run is either not begun or complete.
    if (duration == 0) return _secondsSinceStart >= _delayToUse ? 1.0 : 0.0;
    return std::max(_secondsSinceStart - _delayToUse, 0.0) / duration;
}

// Moves only the clock: 0.25 with a duration of 2 and a delay of 0.5 sets it to 1. scale follows
// at the next update().
double VorTween::set_percent(double value) { return _secondsSinceStart = duration * value + _delayToUse; }

namespace {

// A property read as its stored value and written through its setter.
template <class M, class S>
void storedProperty(runtime::ClassInfo& info, const std::string& name, M VorTween::*storage, S setter) {
    // The getter is passed twice because the property has two ways in: the first pair writes
    // through the setter, the second writes the field directly. A type of 0 becomes ONESHOT by the
    // first and stays 0 by the second.
    auto get = [storage](runtime::Object& o) { return runtime::toValue(static_cast<VorTween&>(o).*storage); };
    info.addProperty(
        name, get,
        [setter](runtime::Object& o, const Value& v) { (static_cast<VorTween&>(o).*setter)(runtime::fromValue<M>(v)); },
        get, [storage](runtime::Object& o, const Value& v) { static_cast<VorTween&>(o).*storage = runtime::fromValue<M>(v); });
}

}  // namespace

runtime::ClassInfo& VorTween::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.VorTween", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorTween>(i)
            .field("duration", &VorTween::duration)
            .field("ease", &VorTween::ease)
            .field("onStart", &VorTween::onStart)
            .field("onUpdate", &VorTween::onUpdate)
            .field("onComplete", &VorTween::onComplete)
            .field("finished", &VorTween::finished)
            .field("scale", &VorTween::scale)
            .field("backward", &VorTween::backward)
            .field("executions", &VorTween::executions)
            .property("percent", &VorTween::get_percent, &VorTween::set_percent)
            .method("start", &VorTween::start)
            .method("restart", &VorTween::restart)
            .method("cancel", &VorTween::cancel)
            .method("finish", &VorTween::finish)
            .method("then", &VorTween::then)
            .method("wait", &VorTween::wait)
            .method("setDelays", &VorTween::setDelays)
            .method("setChain", &VorTween::setChain)
            .method("destroy", &VorTween::destroy)
            .method("update", &VorTween::update)
            .method("onEnd", &VorTween::onEnd)
            .method("set_active", &VorTween::set_active)
            .method("set_type", &VorTween::set_type)
            .method("set_startDelay", &VorTween::set_startDelay)
            .method("set_loopDelay", &VorTween::set_loopDelay)
            .staticField("globalManager", &VorTween::globalManager);
        // These four have setters with side effects, such as a waiting restart or a changed
        // direction, so they are not registered as plain fields.
        storedProperty(i, "active", &VorTween::active, &VorTween::set_active);
        storedProperty(i, "type", &VorTween::type, &VorTween::set_type);
        storedProperty(i, "startDelay", &VorTween::startDelay, &VorTween::set_startDelay);
        storedProperty(i, "loopDelay", &VorTween::loopDelay, &VorTween::set_loopDelay);
        i.addProperty("manager", [](runtime::Object& o) { return Value(static_cast<VorTween&>(o).manager()); });
        // The copy in the lambda's capture is needed because a structured binding could not be
        // captured directly before C++20.
        for (auto [name, value] : {std::pair{"PERSIST", PERSIST}, std::pair{"LOOPING", LOOPING},
                                   std::pair{"PINGPONG", PINGPONG}, std::pair{"ONESHOT", ONESHOT},
                                   std::pair{"BACKWARD", BACKWARD}})
            i.addStatic(name, [value = value] { return Value(value); });
        for (const char* factory : {"tween", "num", "angle", "color", "linearMotion", "quadMotion", "cubicMotion",
                                    "circularMotion", "linearPath", "quadPath"}) {
            std::string name = factory;
            // Each lambda owns a copy of its name and calls global() when it is invoked, so the
            // factories can be registered before a manager exists.
            i.addStaticMethod(name, [name](const runtime::Values& args) {
                return VorTweenManager::callFactory(global(), name, args);
            });
        }
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens
