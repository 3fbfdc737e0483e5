/*
 * Keeps 2-D points in one shared pool and does arithmetic on them in place. A point leaves the
 * pool through get or weak, is changed through set_x and set_y, and returns through put.
 * Operations that consume a point read it first and then call putWeak, which gives back only
 * points marked weak, so a caller must not use a weak point after passing it to one of them.
 * Results that need both old coordinates are worked out in locals before a setter runs.
 */
#include "voruda/math/VorPoint.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/math/VorMath.h"
#include "voruda/math/VorPooledPut.h"
#include "voruda/math/VorRect.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorStringUtil.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::math {

using runtime::Num;
using runtime::Ref;

util::VorPool<VorPoint>& VorPoint::_pool() {
    static util::VorPool<VorPoint> pool;
    return pool;
}

Ref<VorPoint> VorPoint::get(double x, double y) {
    Ref<VorPoint> point = _pool().get();
    // A reused point still holds the coordinates of its last user, so both are written again here.
    point->set(x, y);
    // put ignores a point whose flag is set, so without this line the point could never go back.
    point->_inPool = false;
    return point;
}

Ref<VorPoint> VorPoint::weak(double x, double y) {
    Ref<VorPoint> point = get(x, y);
    // The mark lasts for one trip: put clears it, so a later get does not hand out a point that
    // the first consumer would take away.
    point->_weak = true;
    return point;
}

void VorPoint::construct(double x_, double y_) { set(x_, y_); }

void VorPoint::put() { pooled_detail::put<true>(*this, _pool()); }

void VorPoint::putWeak() {
    // An unmarked point stays with its owner, which has to call put itself.
    if (_weak) put();
}

VorPoint* VorPoint::set(double x_, double y_) {
    set_x(x_);
    set_y(y_);
    return this;
}

VorPoint* VorPoint::add(double x_, double y_) {
    set_x(x + x_);
    set_y(y + y_);
    return this;
}

VorPoint* VorPoint::addPoint(const Ref<VorPoint>& point) {
    set_x(x + point->x);
    set_y(y + point->y);
    // Comes after both reads, since a point in the pool may be handed out again with other values.
    point->putWeak();
    return this;
}

VorPoint* VorPoint::subtract(double x_, double y_) {
    set_x(x - x_);
    set_y(y - y_);
    return this;
}

VorPoint* VorPoint::subtractPoint(const Ref<VorPoint>& point) {
    set_x(x - point->x);
    set_y(y - point->y);
    point->putWeak();
    return this;
}

VorPoint* VorPoint::scale(double k) {
    set_x(x * k);
    set_y(y * k);
    return this;
}

VorPoint* VorPoint::copyFrom(const Ref<VorPoint>& point) {
    set_x(point->x);
    set_y(point->y);
    point->putWeak();
    return this;
}

Ref<VorPoint> VorPoint::copyTo(Ref<VorPoint> point) {
    // The new point belongs to the caller and is not weak, so it stays out of the pool until put
    // is called on it.
    if (!point) point = get();
    point->set_x(x);
    point->set_y(y);
    return point;
}

VorPoint* VorPoint::copyFromFlash(const platform::geom::Point& flashPoint) {
    set_x(flashPoint.x);
    set_y(flashPoint.y);
    return this;
}

platform::geom::Point VorPoint::copyToFlash() const { return {x, y}; }

platform::geom::Point& VorPoint::copyToFlash(platform::geom::Point& flashPoint) const {
    flashPoint.x = x;
    flashPoint.y = y;
    return flashPoint;
}

platform::geom::Point& VorPoint::addToFlash(platform::geom::Point& flashPoint) const {
    flashPoint.x += x;
    flashPoint.y += y;
    return flashPoint;
}

platform::geom::Point& VorPoint::subtractFromFlash(platform::geom::Point& flashPoint) const {
    flashPoint.x -= x;
    flashPoint.y -= y;
    return flashPoint;
}

bool VorPoint::inCoords(double xPos, double yPos, double width, double height) const {
    return VorMath::pointInCoordinates(x, y, xPos, yPos, width, height);
}

bool VorPoint::inRect(const Ref<VorRect>& rect) const { return VorMath::pointInVorRect(x, y, rect); }

double VorPoint::distanceTo(const Ref<VorPoint>& point) const {
    // For points (0, 0) and (3, 4) the differences are -3 and -4, and the result is the root of
    // 25, which is 5.
    double dx = x - point->x;
    double dy = y - point->y;
    point->putWeak();
    return std::sqrt(dx * dx + dy * dy);
}

VorPoint* VorPoint::floor() {
    set_x(Num::floorInt(x));
    set_y(Num::floorInt(y));
    return this;
}

VorPoint* VorPoint::ceil() {
    set_x(Num::ceilInt(x));
    set_y(Num::ceilInt(y));
    return this;
}

VorPoint* VorPoint::round() {
    set_x(Num::roundInt(x));
    set_y(Num::roundInt(y));
    return this;
}

VorPoint* VorPoint::rotate(const Ref<VorPoint>& pivot, double angle) {
    double radians = (3.141592653589793 / 180) * angle;
    double sin = VorMath::fastSin(radians);
    double cos = VorMath::fastCos(radians);
    double dx = x - pivot->x;
    double dy = y - pivot->y;
    // Both results are taken from the old coordinates before either setter runs, because newY
    // needs the old x. The point (1, 0) turned by 90 about (0, 0) lands at about (0, 1), which is
    // clockwise on a y-down screen.
    double newX = pivot->x + cos * dx - sin * dy;
    double newY = pivot->y + cos * dy + sin * dx;
    set_x(newX);
    set_y(newY);
    pivot->putWeak();
    return this;
}

double VorPoint::angleBetween(const Ref<VorPoint>& point) const {
    constexpr double pi = 3.141592653589793;
    double dx = point->x - x;
    double dy = point->y - y;
    double angle = 0;
    // Two points in the same place would give 0 / 0 below; they skip the whole block and yield 0.
    if (dx != 0 || dy != 0) {
        double c1 = pi * 0.25;
        double c2 = 3 * c1;
        double ay = std::fabs(dy);
        // A ratio that runs from 1 to -1 replaces the arctangent within each half-plane. It agrees
        // at multiples of 45 degrees and is slightly off between them: for dx 2 and dy 1 the ratio
        // is 1/3, so the angle is 45 - 15 = 30, where the true one is about 26.6.
        if (dx >= 0) angle = c1 - c1 * ((dx - ay) / (dx + ay));
        else angle = c2 - c1 * ((dx + ay) / (ay - dx));
        // The ratio used the absolute dy, so the sign of dy is put back here.
        angle = (dy < 0 ? -angle : angle) * (180 / pi);
        // Shifts zero from pointing right to pointing up. Straight left comes in as 180 and leaves
        // as -90; adding 90 to it would give 270, outside the range. Straight down comes in as
        // exactly 90 and becomes 180.
        if (angle > 90) angle -= 270;
        else angle += 90;
    }
    point->putWeak();
    return angle;
}

bool VorPoint::equals(const Ref<VorPoint>& point) const {
    // The tolerance applies to each coordinate separately and includes its limit. A NaN coordinate
    // makes the points unequal, even when a point is compared with itself.
    bool result = std::fabs(x - point->x) <= VorMath::EPSILON && std::fabs(y - point->y) <= VorMath::EPSILON;
    point->putWeak();
    return result;
}

// A point holds nothing that needs releasing, and get overwrites the coordinates on reuse.
void VorPoint::destroy() {}

VorPoint* VorPoint::transform(const platform::geom::Matrix& matrix) {
    // newY also needs the old x, so nothing is stored until both sums are done.
    double newX = matrix.a * x + matrix.c * y + matrix.tx;
    double newY = matrix.b * x + matrix.d * y + matrix.ty;
    set(newX, newY);
    return this;
}

std::string VorPoint::toString() const {
    return util::VorStringUtil::getDebugString(
        {util::LabelValuePair::weak("x", x), util::LabelValuePair::weak("y", y)});
}

double VorPoint::set_x(double value) { return x = value; }

double VorPoint::set_y(double value) { return y = value; }

runtime::ClassInfo& VorPoint::staticClassInfo() {
    // Built once, on the first call, and shared by all later ones.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.math.VorPoint", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorPoint>(i)
            .property("x", &VorPoint::get_x, &VorPoint::set_x, &VorPoint::x)
            .property("y", &VorPoint::get_y, &VorPoint::set_y, &VorPoint::y)
            .field("_weak", &VorPoint::_weak)
            .method("put", &VorPoint::put)
            .method("putWeak", &VorPoint::putWeak)
            .method("set", &VorPoint::set)
            .method("add", &VorPoint::add)
            .method("addPoint", &VorPoint::addPoint)
            .method("subtract", &VorPoint::subtract)
            .method("subtractPoint", &VorPoint::subtractPoint)
            .method("scale", &VorPoint::scale)
            .method("copyFrom", &VorPoint::copyFrom)
            .method("copyTo", &VorPoint::copyTo)
            .method("inCoords", &VorPoint::inCoords)
            .method("inRect", &VorPoint::inRect)
            .method("distanceTo", &VorPoint::distanceTo)
            .method("floor", &VorPoint::floor)
            .method("ceil", &VorPoint::ceil)
            .method("round", &VorPoint::round)
            .method("rotate", &VorPoint::rotate)
            .method("angleBetween", &VorPoint::angleBetween)
            .method("equals", &VorPoint::equals)
            .method("destroy", &VorPoint::destroy)
            .method("toString", &VorPoint::toString)
            .method("set_x", &VorPoint::set_x)
            .method("set_y", &VorPoint::set_y)
            .staticMethod("get", &VorPoint::get)
            .staticMethod("weak", &VorPoint::weak)
            .constructor<double, double>();
        // _inPool is inherited, so a member pointer to it would have the base class's type; the
        // lambdas cast to VorPoint and reach it by name. Writing it this way changes only the flag
        // and moves nothing into or out of the pool.
        i.addField(
            "_inPool", [](runtime::Object& o) { return runtime::Value(static_cast<VorPoint&>(o)._inPool); },
            [](runtime::Object& o, const runtime::Value& v) { static_cast<VorPoint&>(o)._inPool = v.asBool(); });
        return i;
    }();
    return info;
}

}  // namespace voruda::math
