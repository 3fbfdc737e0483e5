/*
 * Moves a point along a straight line. `setMotion` stores the start and the offset to the end,
 * derives the duration and starts the tween; each `update` runs the base step, places the point by
 * `scale`, and may itself mark the run finished once the end is reached.
 */
#include "voruda/tweens/motion/LinearMotion.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorValueConv.h"
#include "voruda/tweens/VorTweenManager.h"

namespace voruda::tweens::motion {

void LinearMotion::construct(const runtime::Value& options, const runtime::Ref<VorTweenManager>& manager) {
    Motion::construct(options, manager);
}

LinearMotion* LinearMotion::setMotion(double fromX, double fromY, double toX, double toY, double durationOrSpeed,
                                      bool useDuration) {
    double moveX = toX - fromX, moveY = toY - fromY;
    double length = std::sqrt(moveX * moveX + moveY * moveY);
    // From (0, 0) to (30, 40) the length is 50, so a speed of 100 units per second takes 0.5
    // seconds.
    double newDuration = useDuration ? durationOrSpeed : durationFromSpeed("LinearMotion", length, durationOrSpeed);
    // A negative value marks the length as not cached; setting it on each call also discards the
    // length of an earlier motion.
    _distance = useDuration ? -1 : length;
    x = _fromX = fromX;
    y = _fromY = fromY;
    _moveX = moveX;
    _moveY = moveY;
    duration = newDuration;
    start();
    return this;
}

void LinearMotion::update(double elapsed) {
    // Held for the step: its callbacks are given the tween, which one may let go of.
    const auto held = weak_from_this().lock();
    Motion::update(elapsed);
    // At scale 1 this gives exactly start plus offset, so the equality test below can be exact. A
    // move of zero length passes that test at any scale, which is why the elapsed time is checked
    // too.
    x = _fromX + _moveX * scale;
    y = _fromY + _moveY * scale;
    // The end reached counts only once the run's delay and duration have passed.
    if (x == _fromX + _moveX && y == _fromY + _moveY && active && _secondsSinceStart >= currentDelay() + duration)
        finished = true;
    if (finished) postUpdate();
}

// Computes the length on first request and keeps it, which is why the getter is not const.
double LinearMotion::get_distance() {
    if (_distance < 0) _distance = std::sqrt(_moveX * _moveX + _moveY * _moveY);
    return _distance;
}

runtime::ClassInfo& LinearMotion::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.motion.LinearMotion", &Motion::staticClassInfo());
        runtime::ClassBuilder<LinearMotion>(i)
            .field("_fromX", &LinearMotion::_fromX)
            .field("_fromY", &LinearMotion::_fromY)
            .field("_moveX", &LinearMotion::_moveX)
            .field("_moveY", &LinearMotion::_moveY)
            .field("_distance", &LinearMotion::_distance)
            .property("distance", &LinearMotion::get_distance)
            .method("get_distance", &LinearMotion::get_distance)
            .method("setMotion", &LinearMotion::setMotion)
            .constructor<runtime::Value, runtime::Ref<VorTweenManager>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens::motion
