/*
 * Moves a point once round a circle. `setMotion` converts the start angle to radians, fixes the
 * signed sweep and starts the tween; each `update` runs the base step and then computes the angle
 * and position from the new `scale`. Because the position is computed after the base step, the
 * last update needs an extra `postUpdate`.
 */
#include "voruda/tweens/motion/CircularMotion.h"

#include <cmath>
#include <numbers>

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorValueConv.h"
#include "voruda/tweens/VorTweenManager.h"

namespace voruda::tweens::motion {

void CircularMotion::construct(const runtime::Value& options, const runtime::Ref<VorTweenManager>& manager) {
    Motion::construct(options, manager);
}

CircularMotion* CircularMotion::setMotion(double centerX, double centerY, double radius, double angle,
                                          bool clockwise, double durationOrSpeed, bool useDuration) {
    constexpr double pi = std::numbers::pi;
    // As a speed, the number applies to the circumference: radius 100 is about 628 units, so 100
    // units per second takes about 6.28 seconds.
    double newDuration =
        useDuration ? durationOrSpeed : durationFromSpeed("CircularMotion", radius * 2 * pi, durationOrSpeed);
    _centerX = centerX;
    _centerY = centerY;
    _radius = radius;
    // The negative divisor flips the sign because screen y grows downward: 90 degrees becomes
    // -pi/2, which puts the point straight above the centre.
    this->angle = _angleStart = pi * angle / -180;
    // This is a sweep added to the start angle, not an absolute end angle. A positive sweep runs
    // clockwise on a screen with y down.
    _angleFinish = clockwise ? 2 * pi : -2 * pi;
    x = _centerX + std::cos(_angleStart) * _radius;
    y = _centerY + std::sin(_angleStart) * _radius;
    duration = newDuration;
    start();
    return this;
}

void CircularMotion::update(double elapsed) {
    // Held for the step: its callbacks are given the tween, which one may let go of.
    const auto held = weak_from_this().lock();
    Motion::update(elapsed);
    angle = _angleStart + _angleFinish * scale;
    x = _centerX + std::cos(angle) * _radius;
    y = _centerY + std::sin(angle) * _radius;
    // Without this call the object would be left at the position of the update before the last.
    if (finished) postUpdate();
}

double CircularMotion::get_circumference() const { return std::numbers::pi * 2 * _radius; }

runtime::ClassInfo& CircularMotion::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.motion.CircularMotion", &Motion::staticClassInfo());
        runtime::ClassBuilder<CircularMotion>(i)
            .field("angle", &CircularMotion::angle)
            .field("_centerX", &CircularMotion::_centerX)
            .field("_centerY", &CircularMotion::_centerY)
            .field("_radius", &CircularMotion::_radius)
            .field("_angleStart", &CircularMotion::_angleStart)
            .field("_angleFinish", &CircularMotion::_angleFinish)
            .property("circumference", &CircularMotion::get_circumference)
            .method("get_circumference", &CircularMotion::get_circumference)
            .method("setMotion", &CircularMotion::setMotion)
            .constructor<runtime::Value, runtime::Ref<VorTweenManager>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens::motion
