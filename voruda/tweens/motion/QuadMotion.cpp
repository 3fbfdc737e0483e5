/*
 * Moves an object along one quadratic curve and measures such curves. setMotion stores the three
 * points and the duration and starts the run; update then evaluates the curve at the tween's
 * `scale`. The static arcLength turns a speed into a duration here and depends only on its
 * arguments.
 */
#include "voruda/tweens/motion/QuadMotion.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorValueConv.h"
#include "voruda/math/VorPoint.h"
#include "voruda/tweens/VorTweenManager.h"

namespace voruda::tweens::motion {

using math::VorPoint;

void QuadMotion::construct(const runtime::Value& options, const runtime::Ref<VorTweenManager>& manager) {
    Motion::construct(options, manager);
}

QuadMotion* QuadMotion::setMotion(double fromX, double fromY, double controlX, double controlY, double toX,
                                  double toY, double durationOrSpeed, bool useDuration) {
    // The duration is worked out before any field is written, so a speed that throws leaves the
    // previous motion as it was.
    double newDuration = durationOrSpeed;
    if (!useDuration)
        newDuration = durationFromSpeed("QuadMotion", arcLength(fromX, fromY, controlX, controlY, toX, toY),
                                        durationOrSpeed);
    _distance = -1;
    x = _fromX = fromX;
    y = _fromY = fromY;
    _controlX = controlX;
    _controlY = controlY;
    _toX = toX;
    _toY = toY;
    duration = newDuration;
    start();
    return this;
}

void QuadMotion::update(double elapsed) {
    // Held for the step: its callbacks are given the tween, which one may let go of.
    const auto held = weak_from_this().lock();
    Motion::update(elapsed);
    double t = scale, u = 1 - t;
    // The weights u*u, 2*u*t and t*t add up to 1. From (0,0) by control (50,100) to (100,0), t =
    // 0.25 gives (25, 37.5).
    x = u * u * _fromX + 2 * u * t * _controlX + t * t * _toX;
    y = u * u * _fromY + 2 * u * t * _controlY + t * t * _toY;
    // Motion::update placed the object at the position of the update before. No further update
    // would bring the last one across, so it is handed over here.
    if (finished) postUpdate();
}

double QuadMotion::get_distance() {
    // A negative `_distance` means that nothing is stored and the length is measured now.
    if (_distance >= 0) return _distance;
    return arcLength(x, y, _controlX, _controlY, _toX, _toY);
}

double QuadMotion::arcLength(double sx, double sy, double px, double py, double ex, double ey) {
    auto straight = [&] { return std::sqrt((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy)); };
    if ((px == sx && py == sy) || (px == ex && py == ey)) return straight();
    // The curve is a*t*t + b*t + start, so its speed squared is A*t*t + B*t + C, and the length is
    // the integral of the root of that from 0 to 1.
    runtime::Ref<VorPoint> a = VorPoint::get(sx - 2 * px + ex, sy - 2 * py + ey);
    runtime::Ref<VorPoint> b = VorPoint::get(2 * px - 2 * sx, 2 * py - 2 * sy);
    double A = 4 * (a->x * a->x + a->y * a->y);
    double B = 4 * (a->x * b->x + a->y * b->y);
    double C = b->x * b->x + b->y * b->y;
    // Both points go back to the pool before the exit for A == 0, so neither way out keeps them.
    a->put();
    b->put();
    if (A == 0) return straight();
    double Sabc = 2 * std::sqrt(A + B + C);
    double A2 = std::sqrt(A);
    double A32 = 2 * A * A2;
    double C2 = 2 * std::sqrt(C);
    double BA = B / A2;
    double length =
        (A32 * Sabc + A2 * B * (Sabc - C2) + (4 * C * A - B * B) * std::log((2 * A2 + BA + Sabc) / (BA + C2))) /
        (4 * A32);
    // From 0 by control 100 back to 0 on one line, BA is -400 and C2 is 400. The logarithm then
    // divides by zero and its factor is 0, which gives NaN. The chords measure 100: out to 50 and
    // back.
    if (std::isfinite(length)) return length;
    // A straight curve that turns back on its line: the sum of short chords.
    constexpr int chords = 256;
    double sum = 0, lastX = sx, lastY = sy;
    for (int k = 1; k <= chords; ++k) {
        double t = static_cast<double>(k) / chords, u = 1 - t;
        double cx = u * u * sx + 2 * u * t * px + t * t * ex;
        double cy = u * u * sy + 2 * u * t * py + t * t * ey;
        sum += std::sqrt((cx - lastX) * (cx - lastX) + (cy - lastY) * (cy - lastY));
        lastX = cx;
        lastY = cy;
    }
    return sum;
}

runtime::ClassInfo& QuadMotion::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.motion.QuadMotion", &Motion::staticClassInfo());
        runtime::ClassBuilder<QuadMotion>(i)
            .field("_distance", &QuadMotion::_distance)
            .field("_fromX", &QuadMotion::_fromX)
            .field("_fromY", &QuadMotion::_fromY)
            .field("_toX", &QuadMotion::_toX)
            .field("_toY", &QuadMotion::_toY)
            .field("_controlX", &QuadMotion::_controlX)
            .field("_controlY", &QuadMotion::_controlY)
            .property("distance", &QuadMotion::get_distance)
            .method("get_distance", &QuadMotion::get_distance)
            .method("setMotion", &QuadMotion::setMotion)
            .constructor<runtime::Value, runtime::Ref<VorTweenManager>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens::motion
