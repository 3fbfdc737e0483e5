/*
 * Builds tweens, keeps them in one list and moves that list forward with every update call. A
 * factory makes a tween bound to this manager, configures it and hands it to add; calls by name
 * reach the same factories through callFactory. The update and completeAll passes go through walk,
 * which steps a copy of the list plus whatever add records in _added meanwhile. Tweens that report
 * themselves finished are completed only after the stepping is over. A state switch empties the
 * list through clear.
 */
#include "voruda/tweens/VorTweenManager.h"

#include <algorithm>
#include <utility>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/tweens/VorTween.h"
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

namespace voruda::tweens {

using runtime::Ref;
using runtime::Value;

// The listener is added only if the signals exist at this point; a manager constructed earlier
// than them is not cleared by a state switch.
void VorTweenManager::construct() {
    VorBasic::construct();
    set_visible(false);
    if (VorG::signals && VorG::signals->stateSwitched) VorG::signals->stateSwitched->add(clearListener());
}

namespace {

// Runs a motion's setup; should it throw, the object gets its own immovable flag back.
template <class Setup>
void configure(motion::Motion& tween, const Ref<VorObject>& object, Setup setup) {
    try {
        setup();
    } catch (...) {
        // setup throws before the factory reaches add, so the tween never enters the list and no
        // later pass could give the flag back. The exception then goes on to the factory's caller.
        if (object) object->set_immovable(tween._wasObjectImmovable);
        throw;
    }
}

}  // namespace

// Called once to add the listener and again to remove it. Both calls must name the same object and
// method, since destroy keeps no handle from construct and the signal has to match the two.
Ref<runtime::Function> VorTweenManager::clearListener() {
    return runtime::methodOf(selfAs<VorTweenManager>(), &VorTweenManager::clear, "clear");
}

// Passing this manager to the constructor keeps the tween from falling back to the global one. The
// tween is set up before add, so a setup that throws leaves the list untouched.
Ref<misc::VarTween> VorTweenManager::tween(const Value& object, const Value& values, double duration,
                                           const Value& options) {
    auto t = runtime::make<misc::VarTween>(options, selfAs<VorTweenManager>());
    t->tween(object, values, duration);
    return add(t);
}

Ref<misc::NumTween> VorTweenManager::num(double fromValue, double toValue, double duration, const Value& options,
                                         const std::function<void(double)>& tweenFunction) {
    auto t = runtime::make<misc::NumTween>(options, selfAs<VorTweenManager>());
    t->tween(fromValue, toValue, duration, tweenFunction);
    return add(t);
}

Ref<misc::AngleTween> VorTweenManager::angle(const Ref<VorSprite>& sprite, double fromAngle, double toAngle,
                                             double duration, const Value& options) {
    auto t = runtime::make<misc::AngleTween>(options, selfAs<VorTweenManager>());
    t->tween(fromAngle, toAngle, duration, sprite);
    return add(t);
}

Ref<misc::ColorTween> VorTweenManager::color(const Ref<VorSprite>& sprite, double duration,
                                             util::VorColor fromColor, util::VorColor toColor,
                                             const Value& options) {
    auto t = runtime::make<misc::ColorTween>(options, selfAs<VorTweenManager>());
    t->tween(duration, fromColor, toColor, sprite);
    return add(t);
}

Ref<motion::LinearMotion> VorTweenManager::linearMotion(const Ref<VorObject>& object, double fromX, double fromY,
                                                        double toX, double toY, double durationOrSpeed,
                                                        bool useDuration, const Value& options) {
    // The object is set before setMotion runs, because configure reads _wasObjectImmovable from
    // the tween if setMotion throws. The other motion and path factories keep the same order.
    auto t = runtime::make<motion::LinearMotion>(options, selfAs<VorTweenManager>());
    t->setObject(object);
    configure(*t, object, [&] { t->setMotion(fromX, fromY, toX, toY, durationOrSpeed, useDuration); });
    return add(t);
}

Ref<motion::QuadMotion> VorTweenManager::quadMotion(const Ref<VorObject>& object, double fromX, double fromY,
                                                    double controlX, double controlY, double toX, double toY,
                                                    double durationOrSpeed, bool useDuration, const Value& options) {
    auto t = runtime::make<motion::QuadMotion>(options, selfAs<VorTweenManager>());
    t->setObject(object);
    configure(*t, object, [&] { t->setMotion(fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration); });
    return add(t);
}

Ref<motion::CubicMotion> VorTweenManager::cubicMotion(const Ref<VorObject>& object, double fromX, double fromY,
                                                      double aX, double aY, double bX, double bY, double toX,
                                                      double toY, double duration, const Value& options) {
    auto t = runtime::make<motion::CubicMotion>(options, selfAs<VorTweenManager>());
    t->setObject(object);
    configure(*t, object, [&] { t->setMotion(fromX, fromY, aX, aY, bX, bY, toX, toY, duration); });
    return add(t);
}

Ref<motion::CircularMotion> VorTweenManager::circularMotion(const Ref<VorObject>& object, double centerX,
                                                            double centerY, double radius, double angle,
                                                            bool clockwise, double durationOrSpeed, bool useDuration,
                                                            const Value& options) {
    auto t = runtime::make<motion::CircularMotion>(options, selfAs<VorTweenManager>());
    t->setObject(object);
    configure(*t, object, [&] { t->setMotion(centerX, centerY, radius, angle, clockwise, durationOrSpeed, useDuration); });
    return add(t);
}

Ref<motion::LinearPath> VorTweenManager::linearPath(const Ref<VorObject>& object, const Points& points,
                                                    double durationOrSpeed, bool useDuration, const Value& options) {
    auto t = runtime::make<motion::LinearPath>(options, selfAs<VorTweenManager>());
    // The points go in first because setMotion receives only the duration or speed and the flag.
    // Null points are skipped, so {P0, null, P2} gives a path from P0 straight to P2.
    for (const auto& p : points)
        if (p) t->addPoint(p->x, p->y);
    t->setObject(object);
    configure(*t, object, [&] { t->setMotion(durationOrSpeed, useDuration); });
    return add(t);
}

Ref<motion::QuadPath> VorTweenManager::quadPath(const Ref<VorObject>& object, const Points& points,
                                                double durationOrSpeed, bool useDuration, const Value& options) {
    auto t = runtime::make<motion::QuadPath>(options, selfAs<VorTweenManager>());
    for (const auto& p : points)
        if (p) t->addPoint(p->x, p->y);
    t->setObject(object);
    configure(*t, object, [&] { t->setMotion(durationOrSpeed, useDuration); });
    return add(t);
}

// Maps a positional argument list onto the typed factories, each branch with its own layout: the
// duration is at index 1 for color, 3 for angle and 9 for cubicMotion. A new factory needs a
// branch here and its name in the list in staticClassInfo.
Value VorTweenManager::callFactory(VorTweenManager& manager, const std::string& factory, const runtime::Values& args) {
    // Arguments past the end read as null, so trailing ones may be left out.
    auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : Value(); };
    // Tests for null rather than zero: a missing duration becomes 1, while an explicit 0 stays 0.
    auto durationAt = [&](std::size_t i) { return arg(i).isNull() ? 1.0 : arg(i).asFloat(); };
    if (factory == "tween") return Value(manager.tween(arg(0), arg(1), durationAt(2), arg(3)));
    if (factory == "num")
        return Value(manager.num(runtime::fromValue<double>(arg(0)), runtime::fromValue<double>(arg(1)), durationAt(2),
                                 arg(3), runtime::fromValue<std::function<void(double)>>(arg(4))));
    if (factory == "angle")
        return Value(manager.angle(arg(0).as<VorSprite>(), runtime::fromValue<double>(arg(1)),
                                   runtime::fromValue<double>(arg(2)), durationAt(3), arg(4)));
    if (factory == "color")
        return Value(manager.color(arg(0).as<VorSprite>(), durationAt(1), util::VorColor(arg(2).asInt()),
                                   util::VorColor(arg(3).asInt()), arg(4)));
    auto num = [&](std::size_t i) { return runtime::fromValue<double>(arg(i)); };
    // A missing or null flag counts as true. For linearMotion with five arguments (the object and
    // four coordinates), durationAt(5) gives 1.0, flagAt(6) gives true and the options are null.
    auto flagAt = [&](std::size_t i) { return arg(i).isNull() || arg(i).asBool(); };
    auto object = [&] { return arg(0).as<VorObject>(); };
    if (factory == "linearMotion")
        return Value(manager.linearMotion(object(), num(1), num(2), num(3), num(4), durationAt(5), flagAt(6), arg(7)));
    if (factory == "quadMotion")
        return Value(manager.quadMotion(object(), num(1), num(2), num(3), num(4), num(5), num(6), durationAt(7),
                                        flagAt(8), arg(9)));
    if (factory == "cubicMotion")
        return Value(manager.cubicMotion(object(), num(1), num(2), num(3), num(4), num(5), num(6), num(7), num(8),
                                         durationAt(9), arg(10)));
    // The direction at index 5 is read with asBool directly, so it does not get the
    // null-means-true rule that flagAt applies to index 7.
    if (factory == "circularMotion")
        return Value(manager.circularMotion(object(), num(1), num(2), num(3), num(4), arg(5).asBool(), durationAt(6),
                                            flagAt(7), arg(8)));
    if (factory == "linearPath")
        return Value(manager.linearPath(object(), runtime::fromValue<Points>(arg(1)), durationAt(2), flagAt(3), arg(4)));
    if (factory == "quadPath")
        return Value(manager.quadPath(object(), runtime::fromValue<Points>(arg(1)), durationAt(2), flagAt(3), arg(4)));
    throw runtime::Error("Unknown tween factory '" + factory + "'");
}

// Returns null for a null tween. There is no check for duplicates: a tween added twice is listed
// twice and gets two steps in a pass while it is active.
Ref<VorTween> VorTweenManager::add(Ref<VorTween> tween, bool start) {
    if (!tween) return nullptr;
    _tweens.push_back(tween);
    // _added is null unless a walk is under way; the running walk then steps the new tween too,
    // although its copy of the list lacks it.
    if (_added) _added->push_back(tween);
    // Starting comes after listing, so if the start leads to the tween's removal, remove finds it
    // in the list.
    if (start) tween->start();
    return tween;
}

// The tween is taken by value because clear passes a reference into _tweens, and the swap below
// overwrites that very element. A tween that is not in the list is still deactivated and, if
// asked, destroyed.
Ref<VorTween> VorTweenManager::remove(Ref<VorTween> tween, bool destroy) {
    if (!tween) return nullptr;
    // destroy leaves the flags alone, so this is what makes a pass holding a copy of the list skip
    // the tween.
    tween->set_active(false);
    if (destroy) tween->destroy();
    auto it = std::find(_tweens.begin(), _tweens.end(), tween);
    // Fills the gap with the last tween instead of shifting the rest, so order is not kept:
    // removing B from [A, B, C, D] leaves [A, D, C].
    if (it != _tweens.end()) {
        *it = _tweens.back();
        _tweens.pop_back();
    }
    return tween;
}

// Reads the front anew each time, since every removal moves the last tween there: [A, B, C]
// becomes [C, B], then [B], then empty. The type is not looked at, so PERSIST tweens go too.
void VorTweenManager::clear() {
    while (!_tweens.empty()) remove(_tweens.front(), true);
}

// The passes below walk the list as it was when they began: a removal moves the last tween into
// the removed one's place, so a callback that cancels or removes another tween would otherwise
// make the walk skip one. A tween cancelled or removed meanwhile is inactive and is passed over.
template <class Step>
void VorTweenManager::walk(Step&& step) {
    // Collects tweens added during this walk. Watch is declared after it and so is destroyed
    // first, even on an exception, which puts the outer walk's list (or null) back before this one
    // dies. In a nested walk new tweens are recorded for the inner walk alone.
    Tweens added;
    struct Watch {
        Tweens*& slot;
        Tweens* outer;
        ~Watch() { slot = outer; }
    } watch{_added, std::exchange(_added, &added)};
    const Tweens tweens = _tweens;
    for (const Ref<VorTween>& t : tweens) step(t);
    // A step may add more tweens and make the vector reallocate, hence the index, the size read on
    // each round and the copied reference. Tweens added by these steps are reached as well.
    for (std::size_t i = 0; i < added.size(); ++i) step(Ref<VorTween>(added[i]));
}

// Gives each active tween that does not repeat a step close to the largest finite double. Type 8
// (ONESHOT) masked with 6 is 0 and qualifies; 18 (BACKWARD with LOOPING) leaves 2 and is skipped.
// Completion itself is left to finish, which update calls.
void VorTweenManager::completeAll() {
    walk([](const Ref<VorTween>& t) {
        if ((t->type & (VorTween::LOOPING | VorTween::PINGPONG)) == 0 && t->active) t->update(1.79e+308);
    });
}

// Unlike walk, this visits inactive tweens and those removed meanwhile, and does not reach tweens
// that the function adds.
void VorTweenManager::forEach(const std::function<void(const Ref<VorTween>&)>& function) {
    const Tweens tweens = _tweens;
    for (const Ref<VorTween>& t : tweens) function(t);
}

void VorTweenManager::update(double elapsed) {
    // Owning references: a tween removed and destroyed during the pass is still readable.
    // A tween whose callback throws does not keep the others from their step: the first error
    // goes on once the step is over.
    util::VorOutsideCalls calls;
    // finish is put off until the walk is over. By then _added no longer points at this pass's
    // list, so a tween added by a finish waits for the next update.
    Tweens finishedTweens;
    walk([&](const Ref<VorTween>& t) {
        if (!t->active) return;
        calls.run([&] { t->update(elapsed); });
        // Stands outside calls.run, so a tween whose callback threw is still completed if it
        // reached its end.
        if (t->finished) finishedTweens.push_back(t);
    });
    // One that an earlier finish cancelled calls nothing more.
    for (const Ref<VorTween>& t : finishedTweens)
        if (t->active) calls.run([&] { t->finish(); });
    // Has to come last, because an error let out earlier would skip the remaining finishes.
    calls.finish();
}

void VorTweenManager::destroy() {
    VorBasic::destroy();
    if (VorG::signals && VorG::signals->stateSwitched) VorG::signals->stateSwitched->remove(clearListener());
}

runtime::ClassInfo& VorTweenManager::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.VorTweenManager", &VorBasic::staticClassInfo());
        runtime::ClassBuilder<VorTweenManager>(i)
            .method("clear", &VorTweenManager::clear)
            .method("completeAll", &VorTweenManager::completeAll)
            .constructor<>();
        auto self = [](runtime::Object& o) -> VorTweenManager& { return static_cast<VorTweenManager&>(o); };
        // With no second argument the tween is listed but not started.
        i.addMethod("add", [self](runtime::Object& o, const runtime::Values& a) {
            bool start = a.size() > 1 && a[1].asBool();
            return Value(self(o).add(a.empty() ? nullptr : a[0].as<VorTween>(), start));
        });
        // The default is the opposite of add's: a missing or null second argument destroys the
        // tween, and only an explicit false value keeps it usable.
        i.addMethod("remove", [self](runtime::Object& o, const runtime::Values& a) {
            bool destroy = a.size() < 2 || a[1].isNull() || a[1].asBool();
            return Value(self(o).remove(a.empty() ? nullptr : a[0].as<VorTween>(), destroy));
        });
        i.addMethod("forEach", [self](runtime::Object& o, const runtime::Values& a) {
            auto fn = a.empty() ? nullptr : a[0].asFunction();
            if (fn) self(o).forEach([fn](const Ref<VorTween>& t) { fn->call(runtime::Values{Value(t)}); });
            return Value();
        });
        i.addProperty("_tweens", [self](runtime::Object& o) { return runtime::toValue(self(o)._tweens); });
        for (const char* factory : {"tween", "num", "angle", "color", "linearMotion", "quadMotion", "cubicMotion",
                                    "circularMotion", "linearPath", "quadPath"}) {
            // Each closure holds its own copy of the name and passes it to callFactory, which
            // throws on a name it has no branch for.
            std::string name = factory;
            i.addMethod(name, [self, name](runtime::Object& o, const runtime::Values& args) {
                return callFactory(self(o), name, args);
            });
        }
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens
