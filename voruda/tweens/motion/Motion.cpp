/*
 * Links a tween to the object it moves. The update here advances the tween and then hands over `x`
 * and `y` as they stand, so a subclass that computes its position afterwards has to call
 * postUpdate again if the object is not to trail by one update.
 */
#include "voruda/tweens/motion/Motion.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorValueConv.h"
#include "runtime/Error.h"
#include "voruda/VorObject.h"
#include "voruda/tweens/VorTweenManager.h"

namespace voruda::tweens::motion {

void Motion::construct(const runtime::Value& options, const runtime::Ref<VorTweenManager>& manager) {
    x = y = 0;
    _object.reset();
    VorTween::construct(options, manager);
}

Motion* Motion::setObject(const runtime::Ref<VorObject>& object) {
    if (!object) return this;
    _object = object;
    // The old flag has to be read before it is overwritten, or onEnd would restore true and leave
    // the object immovable.
    _wasObjectImmovable = object->immovable;
    object->set_immovable(true);
    return this;
}

void Motion::update(double elapsed) {
    // Held for the step: its callbacks are given the tween, which one may let go of.
    const auto held = weak_from_this().lock();
    VorTween::update(elapsed);
    postUpdate();
}

void Motion::postUpdate() {
    // The weak reference is locked for the call, so an object that is already gone is skipped.
    if (auto o = object()) o->setPosition(x, y);
}

void Motion::onEnd() {
    // The flag is restored before the base class runs its own end step.
    if (auto o = object()) o->set_immovable(_wasObjectImmovable);
    VorTween::onEnd();
}

void Motion::destroy() {
    VorTween::destroy();
    _object.reset();
}

double Motion::durationFromSpeed(const char* motion, double length, double speed) {
    // Written as a negation so that NaN fails too, along with zero and negative speeds. A length
    // of 300 at speed 150 gives a duration of 2.
    if (!(speed > 0) || !std::isfinite(speed))
        throw runtime::Error(std::string(motion) + " needs a speed above 0, got " + std::to_string(speed));
    return length / speed;
}

runtime::ClassInfo& Motion::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.motion.Motion", &VorTween::staticClassInfo());
        runtime::ClassBuilder<Motion>(i)
            .field("x", &Motion::x)
            .field("y", &Motion::y)
            .field("_wasObjectImmovable", &Motion::_wasObjectImmovable)
            .method("setObject", &Motion::setObject)
            .method("postUpdate", &Motion::postUpdate)
            .constructor<runtime::Value, runtime::Ref<VorTweenManager>>();
        // The weak reference is read by name through a lock. Writing it by name only swaps the
        // reference and, unlike setObject, leaves the immovable flag alone.
        auto get = [](runtime::Object& o) { return runtime::Value(static_cast<Motion&>(o).object()); };
        // Anything but an engine object stores null.
        auto set = [](runtime::Object& o, const runtime::Value& v) { static_cast<Motion&>(o).set_object(v.as<VorObject>()); };
        i.addProperty("_object", get, set, get, set);
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens::motion
