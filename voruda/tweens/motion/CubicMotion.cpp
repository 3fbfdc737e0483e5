/*
 * Moves a point along a cubic Bezier curve. `setMotion` stores the two ends and the two control
 * points and starts the tween; each `update` runs the base step and then evaluates the curve at
 * the new `scale`. `scale` is the curve parameter, not a share of the length, so the speed along
 * the path varies with the control points even under a linear ease.
 */
#include "voruda/tweens/motion/CubicMotion.h"

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorValueConv.h"
#include "voruda/tweens/VorTweenManager.h"

namespace voruda::tweens::motion {

void CubicMotion::construct(const runtime::Value& options, const runtime::Ref<VorTweenManager>& manager) {
    Motion::construct(options, manager);
}

CubicMotion* CubicMotion::setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY,
                                    double toX, double toY, double duration) {
    x = _fromX = fromX;
    y = _fromY = fromY;
    _aX = aX;
    _aY = aY;
    _bX = bX;
    _bY = bY;
    _toX = toX;
    _toY = toY;
    this->duration = duration;
    start();
    return this;
}

void CubicMotion::update(double elapsed) {
    // Held for the step: its callbacks are given the tween, which one may let go of.
    const auto held = weak_from_this().lock();
    Motion::update(elapsed);
    double t = scale;
    // The Bezier formula gathered by powers of t. With x values 0, 0, 10, 10 and t = 0.5 the terms
    // are 0 + 0 + 7.5 - 2.5 = 5. At t = 0 only the start is left, and at t = 1 the terms add up to
    // the end point.
    x = _fromX + 3 * t * (_aX - _fromX) + 3 * t * t * (_bX - 2 * _aX + _fromX) +
        t * t * t * (3 * (_aX - _bX) + _toX - _fromX);
    y = _fromY + 3 * t * (_aY - _fromY) + 3 * t * t * (_bY - 2 * _aY + _fromY) +
        t * t * t * (3 * (_aY - _bY) + _toY - _fromY);
    // The position was computed after the base step, so the final one has to be applied here.
    if (finished) postUpdate();
}

runtime::ClassInfo& CubicMotion::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.motion.CubicMotion", &Motion::staticClassInfo());
        runtime::ClassBuilder<CubicMotion>(i)
            .field("_fromX", &CubicMotion::_fromX)
            .field("_fromY", &CubicMotion::_fromY)
            .field("_toX", &CubicMotion::_toX)
            .field("_toY", &CubicMotion::_toY)
            .field("_aX", &CubicMotion::_aX)
            .field("_aY", &CubicMotion::_aY)
            .field("_bX", &CubicMotion::_bX)
            .field("_bY", &CubicMotion::_bY)
            .method("setMotion", &CubicMotion::setMotion)
            .constructor<runtime::Value, runtime::Ref<VorTweenManager>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens::motion
