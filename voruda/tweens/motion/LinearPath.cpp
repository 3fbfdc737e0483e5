/*
 * Moves an object along the straight segments between its points, giving each segment a share of
 * the progress in proportion to its length. addPoint gathers the points and their running
 * distances, setMotion has updatePath turn those into progress marks and then starts the run, and
 * each update looks up the segment for the current `scale` and interpolates inside it. The segment
 * index is kept between updates and the search goes on from it, so start has to set it to the end
 * the run begins from.
 */
#include "voruda/tweens/motion/LinearPath.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorValueConv.h"
#include "runtime/ThrownValue.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::tweens::motion {

using math::VorPoint;
using runtime::Ref;

void LinearPath::construct(const runtime::Value& options, const Ref<VorTweenManager>& manager) {
    distance = 0;
    _speed = 0;
    _index = 0;
    Motion::construct(options, manager);
    points.clear();
    // Both tables start with the one entry of the first point. Equal sizes mean that no rebuild is
    // due, which is the test updatePath makes.
    _pointD.assign(1, 0.0);
    _pointT.assign(1, 0.0);
}

LinearPath* LinearPath::addPoint(double px, double py) {
    if (_last) {
        // The running length is stored under the index the new point is about to get, so this
        // comes before the push: (0,0), (3,4), (3,14) give 0, 5, 15. The first point adds no
        // length.
        distance += std::sqrt((px - _last->x) * (px - _last->x) + (py - _last->y) * (py - _last->y));
        std::size_t at = points.size();
        if (_pointD.size() <= at) _pointD.resize(at + 1, 0.0);
        _pointD[at] = distance;
    }
    _last = VorPoint::get(px, py);
    points.push_back(_last);
    return this;
}

Ref<VorPoint> LinearPath::getPoint(int32_t index) {
    if (points.empty()) throw runtime::ThrownValue("No points have been added to the path yet.");
    if (index < 0) return nullptr;
    // The index wraps round: with 3 points, index 4 gives point 1.
    return points[static_cast<std::size_t>(index) % points.size()];
}

void LinearPath::updatePath() {
    if (points.size() < 2) throw runtime::ThrownValue("A LinearPath must have at least 2 points to operate.");
    if (_pointD.size() == _pointT.size()) return;
    std::size_t last = points.size() - 1;
    // Growing the table to the number of points also marks it as current. Distances 0, 5, 15
    // become the marks 0, 1/3, 1.
    if (_pointT.size() < points.size()) _pointT.resize(points.size(), 0.0);
    // A path of no length runs its whole course on the last point.
    for (std::size_t i = 0; i <= last; ++i) _pointT[i] = distance == 0 ? (i == last ? 1.0 : 0.0) : _pointD[i] / distance;
}

LinearPath* LinearPath::setMotion(double durationOrSpeed, bool useDuration) {
    // The length of 0 makes this a check alone: a bad speed throws before the tween is changed,
    // and the result is not used.
    if (!useDuration) durationFromSpeed("LinearPath", 0, durationOrSpeed);
    updatePath();
    if (useDuration) {
        duration = durationOrSpeed;
        _speed = duration == 0 ? 0 : distance / duration;
    } else {
        _speed = durationOrSpeed;
        duration = distance / _speed;
    }
    start();
    return this;
}

LinearPath* LinearPath::start() {
    _index = backward ? static_cast<int32_t>(points.size()) - 1 : 0;
    VorTween::start();
    return this;
}

void LinearPath::update(double elapsed) {
    // Held for the step: its callbacks are given the tween, which one may let go of.
    const auto held = weak_from_this().lock();
    Motion::update(elapsed);
    // Only the points the table was built for take part.
    int32_t count = static_cast<int32_t>(std::min(points.size(), _pointT.size()));
    if (count < 2) return;
    int32_t last = count - 1;
    _index = std::clamp(_index, 0, last);
    auto T = [&](int32_t i) { return _pointT[static_cast<std::size_t>(i)]; };
    auto P = [&](int32_t i) { return points[static_cast<std::size_t>(i)]; };
    int32_t to;
    if (!backward) {
        // A forward segment needs a point after it, so the index stays at or below last - 1. A
        // `scale` above the last mark leaves the loop through the break and runs on past the end
        // of the last segment.
        if (_index == last) _index = last - 1;
        while (_index < last && scale > T(_index + 1)) {
            ++_index;
            if (_index == last) {
                --_index;
                break;
            }
        }
        to = _index + 1;
    } else {
        // The mirror of the forward case: the segment runs from the index down to the point before
        // it, so the index stays at 1 or above.
        if (_index == 0) _index = 1;
        while (_index > 0 && scale < T(_index - 1)) {
            --_index;
            if (_index == 0) {
                _index = 1;
                break;
            }
        }
        to = _index - 1;
    }
    double span = T(to) - T(_index);
    // With marks 0, 1/3, 1 and scale 0.5 a forward run is on segment 1 with t = 0.25; a backward
    // run has index 2 and a negative span, giving t = 0.75, the same place seen from the other
    // end. Points that coincide have no span and keep t at 0.
    double t = span == 0 ? 0 : (scale - T(_index)) / span;
    _prevPoint = P(_index);
    _nextPoint = P(to);
    x = _prevPoint->x + t * (_nextPoint->x - _prevPoint->x);
    y = _prevPoint->y + t * (_nextPoint->y - _prevPoint->y);
    // Motion::update has already placed the object at the previous position; this second call puts
    // it at the new one.
    postUpdate();
}

void LinearPath::destroy() {
    Motion::destroy();
    for (const auto& p : points) util::VorDestroyUtil::put(p);
    _last = util::VorDestroyUtil::put(_last);
    _prevPoint = util::VorDestroyUtil::put(_prevPoint);
    _nextPoint = util::VorDestroyUtil::put(_nextPoint);
}

runtime::ClassInfo& LinearPath::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.motion.LinearPath", &Motion::staticClassInfo());
        runtime::ClassBuilder<LinearPath>(i)
            .field("distance", &LinearPath::distance)
            .field("points", &LinearPath::points)
            .field("_pointD", &LinearPath::_pointD)
            .field("_pointT", &LinearPath::_pointT)
            .field("_speed", &LinearPath::_speed)
            .field("_index", &LinearPath::_index)
            .field("_last", &LinearPath::_last)
            .field("_prevPoint", &LinearPath::_prevPoint)
            .field("_nextPoint", &LinearPath::_nextPoint)
            .method("addPoint", &LinearPath::addPoint)
            .method("getPoint", &LinearPath::getPoint)
            .method("updatePath", &LinearPath::updatePath)
            .method("setMotion", &LinearPath::setMotion)
            .constructor<runtime::Value, Ref<VorTweenManager>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens::motion
