/*
 * Moves an object along a chain of quadratic curves in which neighbours share an end point.
 * addPoint only collects points and marks the tables as out of date; updatePath measures each
 * curve and turns the lengths into progress marks, which setMotion needs before it can relate
 * speed and duration. Each update finds the curve whose marks enclose `scale` and evaluates it
 * between them. The curve index carries over from one update to the next, so start has to set it
 * for the direction of the run.
 */
#include "voruda/tweens/motion/QuadPath.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorValueConv.h"
#include "runtime/ThrownValue.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/tweens/motion/QuadMotion.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::tweens::motion {

using math::VorPoint;
using runtime::Ref;

void QuadPath::construct(const runtime::Value& options, const Ref<VorTweenManager>& manager) {
    _distance = 0;
    _speed = 0;
    _updateCurve = true;
    _numSegs = 0;
    _index = 0;
    Motion::construct(options, manager);
    _points.clear();
    _curveT.clear();
    _curveD.clear();
}

QuadPath* QuadPath::addPoint(double px, double py) {
    _updateCurve = true;
    _points.push_back(VorPoint::get(px, py));
    return this;
}

Ref<VorPoint> QuadPath::getPoint(int32_t index) {
    if (_points.empty()) throw runtime::ThrownValue("No points have been added to the path yet.");
    if (index < 0) return nullptr;
    return _points[static_cast<std::size_t>(index) % _points.size()];
}

double QuadPath::getCurveLength(const Ref<VorPoint>& start, const Ref<VorPoint>& control, const Ref<VorPoint>& end) {
    return QuadMotion::arcLength(start->x, start->y, control->x, control->y, end->x, end->y);
}

void QuadPath::updatePath() {
    // The count is tested before the early return, so a point added to a finished chain is noticed
    // here. Each curve after the first adds two points: 3 points make 1 curve, 5 make 2.
    if (_points.size() % 2 == 0 || _points.size() < 3)
        throw runtime::ThrownValue(
            "A QuadPath must have at least 3 points to operate and number of points must be a odd.");
    if (!_updateCurve) return;
    _distance = 0;
    _updateCurve = false;
    _numSegs = static_cast<int32_t>((_points.size() - 1) / 2);
    auto n = static_cast<std::size_t>(_numSegs);
    _curveD.assign(n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        _curveD[k] = getCurveLength(_points[2 * k], _points[2 * k + 1], _points[2 * k + 2]);
        _distance += _curveD[k];
    }
    // A chain of no length runs its whole course on its last point.
    _curveT.assign(n, 0.0);
    double s = 0;
    for (std::size_t k = 0; k < n; ++k) {
        s += _curveD[k];
        // Curve lengths 100 and 300 give 0.25 and 1, and the 0 inserted below completes the marks
        // 0, 0.25, 1.
        _curveT[k] = _distance == 0 ? 0.0 : s / _distance;
    }
    // Set outright, so that rounding in the sum cannot leave the end short of 1 and a chain of no
    // length still has a last mark.
    _curveT[n - 1] = 1;
    _curveT.insert(_curveT.begin(), 0.0);
}

QuadPath* QuadPath::setMotion(double durationOrSpeed, bool useDuration) {
    // Called with length 0 only for its check, so a bad speed throws before the tables are
    // rebuilt.
    if (!useDuration) durationFromSpeed("QuadPath", 0, durationOrSpeed);
    // `_distance` is filled in here, so this has to come before both branches.
    updatePath();
    if (useDuration) {
        duration = durationOrSpeed;
        _speed = duration == 0 ? 0 : _distance / duration;
    } else {
        _speed = durationOrSpeed;
        duration = _distance / _speed;
    }
    start();
    return this;
}

QuadPath* QuadPath::start() {
    _index = backward ? _numSegs - 1 : 0;
    VorTween::start();
    return this;
}

void QuadPath::update(double elapsed) {
    // Held for the step: its callbacks are given the tween, which one may let go of.
    const auto held = weak_from_this().lock();
    Motion::update(elapsed);
    // Without built tables there is no curve to evaluate, and the tween only runs its base update.
    if (_numSegs < 1 || _curveT.size() < static_cast<std::size_t>(_numSegs) + 1) return;
    _index = std::clamp(_index, 0, _numSegs - 1);
    auto C = [&](int32_t i) { return _curveT[static_cast<std::size_t>(i)]; };
    auto P = [&](int32_t i) { return _points[static_cast<std::size_t>(i)]; };
    double t;
    if (!backward) {
        while (_index < _numSegs - 1 && scale > C(_index + 1)) ++_index;
        // With marks 0, 0.25, 1 and scale 0.4 the index is 1 and t is 0.15 / 0.75 = 0.2. The
        // search stops at the last curve, so a `scale` above 1 goes on along that one.
        double span = C(_index + 1) - C(_index);
        t = span == 0 ? 0 : (scale - C(_index)) / span;
        _a = P(2 * _index);
        _b = P(2 * _index + 1);
        _c = P(2 * _index + 2);
    } else {
        while (_index > 0 && scale < C(_index)) --_index;
        // Backward, the curve is entered at its end: start and end points are swapped and the span
        // is negative. Scale 0.4 gives -0.6 / -0.75 = 0.8, the same place as 0.2 forward.
        double span = C(_index) - C(_index + 1);
        t = span == 0 ? 0 : (scale - C(_index + 1)) / span;
        _a = P(2 * _index + 2);
        _b = P(2 * _index + 1);
        _c = P(2 * _index);
    }
    double u = 1 - t;
    x = u * u * _a->x + 2 * u * t * _b->x + t * t * _c->x;
    y = u * u * _a->y + 2 * u * t * _b->y + t * t * _c->y;
    postUpdate();
}

void QuadPath::destroy() {
    Motion::destroy();
    // The points return to the shared pool, so they may be handed out again after this and must
    // not be used through this path.
    for (const auto& p : _points) util::VorDestroyUtil::put(p);
    _a = util::VorDestroyUtil::put(_a);
    _b = util::VorDestroyUtil::put(_b);
    _c = util::VorDestroyUtil::put(_c);
}

runtime::ClassInfo& QuadPath::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.motion.QuadPath", &Motion::staticClassInfo());
        runtime::ClassBuilder<QuadPath>(i)
            .field("_points", &QuadPath::_points)
            .field("_distance", &QuadPath::_distance)
            .field("_speed", &QuadPath::_speed)
            .field("_index", &QuadPath::_index)
            .field("_numSegs", &QuadPath::_numSegs)
            .field("_updateCurve", &QuadPath::_updateCurve)
            .field("_curveT", &QuadPath::_curveT)
            .field("_curveD", &QuadPath::_curveD)
            .field("_a", &QuadPath::_a)
            .field("_b", &QuadPath::_b)
            .field("_c", &QuadPath::_c)
            .method("addPoint", &QuadPath::addPoint)
            .method("getPoint", &QuadPath::getPoint)
            .method("getCurveLength", &QuadPath::getCurveLength)
            .method("updatePath", &QuadPath::updatePath)
            .method("setMotion", &QuadPath::setMotion)
            .constructor<runtime::Value, Ref<VorTweenManager>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens::motion
