/*
 * Keeps rectangles in one shared pool and does geometry on them as a position plus a size, with
 * the right and bottom edges derived from those. Methods that take another rectangle or a point
 * copy what they need into locals, call putWeak on the argument, and only then write their result.
 * A weak argument is therefore spent after such a call, while an unmarked one stays with its
 * owner. Apart from intersection and copyTo, the operations that build a rectangle overwrite the
 * one they are called on and return it for chaining.
 */
#include "voruda/math/VorRect.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/math/VorMath.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorPooledPut.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorStringUtil.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::math {

using runtime::Num;
using runtime::Ref;

namespace {

// Minimum and maximum that give NaN when either operand is NaN (std::min and fmin do not).
double minOf(double a, double b) { return (a != a || b != b) ? NAN : (a < b ? a : b); }
// The test a != a holds only for NaN. A NaN coordinate therefore carries through to the result
// instead of being dropped by a comparison that is false.
double maxOf(double a, double b) { return (a != a || b != b) ? NAN : (a > b ? a : b); }

}  // namespace

util::VorPool<VorRect>& VorRect::_pool() {
    static util::VorPool<VorRect> pool;
    return pool;
}

Ref<VorRect> VorRect::get(double x, double y, double width, double height) {
    Ref<VorRect> rect = _pool().get();
    // destroy clears nothing, so a reused rectangle arrives with old values and all four are
    // written here.
    rect->set(x, y, width, height);
    // Lets a later put take effect, since put returns at once while the flag is set.
    rect->_inPool = false;
    return rect;
}

Ref<VorRect> VorRect::weak(double x, double y, double width, double height) {
    Ref<VorRect> rect = get(x, y, width, height);
    rect->_weak = true;
    return rect;
}

void VorRect::construct(double x_, double y_, double width_, double height_) { set(x_, y_, width_, height_); }

void VorRect::put() { pooled_detail::put<true>(*this, _pool()); }

void VorRect::putWeak() {
    if (_weak) put();
}

VorRect* VorRect::setSize(double width_, double height_) {
    width = width_;
    height = height_;
    return this;
}

VorRect* VorRect::setPosition(double x_, double y_) {
    x = x_;
    y = y_;
    return this;
}

VorRect* VorRect::copyFrom(const Ref<VorRect>& rect) {
    set(rect->x, rect->y, rect->width, rect->height);
    // Waits until all four values are copied, because a rectangle in the pool can be handed out
    // and overwritten.
    rect->putWeak();
    return this;
}

Ref<VorRect> VorRect::copyTo(const Ref<VorRect>& rect) {
    // A missing target gives null back, unlike VorPoint::copyTo, which takes a new point from the
    // pool.
    if (!rect) return nullptr;
    rect->set(x, y, width, height);
    return rect;
}

VorRect* VorRect::copyFromFlash(const platform::geom::Rectangle& flashRect) {
    return set(flashRect.x, flashRect.y, flashRect.width, flashRect.height);
}

platform::geom::Rectangle VorRect::copyToFlash() const { return {x, y, width, height}; }

platform::geom::Rectangle& VorRect::copyToFlash(platform::geom::Rectangle& flashRect) const {
    flashRect.x = x;
    flashRect.y = y;
    flashRect.width = width;
    flashRect.height = height;
    return flashRect;
}

bool VorRect::overlaps(const Ref<VorRect>& rect) {
    // The comparisons are strict, so rectangles that only touch do not overlap: one ending at x 10
    // and another starting at 10 give false. A rectangle of zero size lying strictly inside the
    // other does count.
    bool result = rect->x + rect->width > x && x + width > rect->x && rect->y + rect->height > y &&
                  y + height > rect->y;
    rect->putWeak();
    return result;
}

bool VorRect::containsPoint(const Ref<VorPoint>& point) {
    bool result = VorMath::pointInCoordinates(point->x, point->y, x, y, width, height);
    point->putWeak();
    return result;
}

VorRect* VorRect::union_(const Ref<VorRect>& rect) {
    double minX = minOf(x, rect->x);
    double minY = minOf(y, rect->y);
    // The far edges are read before set runs, because they depend on the x and y that it replaces.
    // Joining (0, 0, 10, 10) with (20, 5, 10, 10) gives (0, 0, 30, 15). An empty rectangle is not
    // skipped, so its position still stretches the result.
    double maxX = maxOf(get_right(), rect->get_right());
    double maxY = maxOf(get_bottom(), rect->get_bottom());
    rect->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

VorRect* VorRect::floor() {
    // The size is rounded by itself and not from the far edge. With x 0.6 and width 1.6 the result
    // is 0 and 1, so the right edge moves from 2.2 to 1.
    return set(Num::floorInt(x), Num::floorInt(y), Num::floorInt(width), Num::floorInt(height));
}

VorRect* VorRect::ceil() {
    return set(Num::ceilInt(x), Num::ceilInt(y), Num::ceilInt(width), Num::ceilInt(height));
}

VorRect* VorRect::round() {
    return set(Num::roundInt(x), Num::roundInt(y), Num::roundInt(width), Num::roundInt(height));
}

// The points may be opposite corners in either order, and the size does not come out negative: (5,
// 1) and (2, 7) give x 2, y 1, width 3 and height 6.
VorRect* VorRect::fromTwoPoints(const Ref<VorPoint>& point1, const Ref<VorPoint>& point2) {
    double minX = minOf(point1->x, point2->x);
    double minY = minOf(point1->y, point2->y);
    double maxX = maxOf(point1->x, point2->x);
    double maxY = maxOf(point1->y, point2->y);
    point1->putWeak();
    // The same weak point may be passed twice: the first put clears its mark, so this call then
    // does nothing.
    point2->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

VorRect* VorRect::unionWithPoint(const Ref<VorPoint>& point) {
    double minX = minOf(x, point->x);
    double minY = minOf(y, point->y);
    // Edges move only as far as the point requires, and a point already inside leaves them where
    // they are.
    double maxX = maxOf(get_right(), point->x);
    double maxY = maxOf(get_bottom(), point->y);
    point->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

VorRect* VorRect::offset(double dx, double dy) {
    x += dx;
    y += dy;
    return this;
}

void VorRect::destroy() {}

bool VorRect::equals(const Ref<VorRect>& rect) {
    // All four fields must match under VorMath::equal, so equal areas at different positions are
    // not equal.
    bool result = VorMath::equal(x, rect->x) && VorMath::equal(y, rect->y) &&
                  VorMath::equal(width, rect->width) && VorMath::equal(height, rect->height);
    rect->putWeak();
    return result;
}

// Writes the shared area into result and leaves this rectangle unchanged. For (0, 0, 10, 10) and
// (6, 4, 10, 10) the inner edges are 6 to 10 across and 4 to 10 down, giving (6, 4, 4, 6).
Ref<VorRect> VorRect::intersection(const Ref<VorRect>& rect, Ref<VorRect> result) {
    if (!result) result = get();
    double x0 = x < rect->x ? rect->x : x;
    double x1 = get_right() > rect->get_right() ? rect->get_right() : get_right();
    // Rectangles that miss each other or only touch leave result untouched, so one passed in keeps
    // the values it came with. The weak argument is put back on this path too, as on every other
    // way out.
    if (x1 <= x0) {
        rect->putWeak();
        return result;
    }
    double y0 = y < rect->y ? rect->y : y;
    double y1 = get_bottom() > rect->get_bottom() ? rect->get_bottom() : get_bottom();
    if (y1 <= y0) {
        rect->putWeak();
        return result;
    }
    rect->putWeak();
    result->set(x0, y0, x1 - x0, y1 - y0);
    return result;
}

std::string VorRect::toString() const {
    return util::VorStringUtil::getDebugString(
        {util::LabelValuePair::weak("x", x), util::LabelValuePair::weak("y", y),
         util::LabelValuePair::weak("w", width), util::LabelValuePair::weak("h", height)});
}

double VorRect::set_left(double value) {
    // The width has to change first, since it is worked out from the old x. The right edge stays
    // put: with x 10 and width 20, a left of 15 gives width 15, and the right edge is still 30.
    width -= value - x;
    return x = value;
}

double VorRect::set_right(double value) {
    // The left edge stays and only the width changes; a value left of x makes the width negative.
    // The edge is returned, not the new width.
    width = value - x;
    return value;
}

double VorRect::set_top(double value) {
    // Works as set_left does, with the bottom edge held still, and so must also run before y is
    // replaced.
    height -= value - y;
    return y = value;
}

double VorRect::set_bottom(double value) {
    height = value - y;
    return value;
}

runtime::ClassInfo& VorRect::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.math.VorRect", &runtime::Object::staticClassInfo());
        // union_ is registered as "union", which C++ reserves as a keyword. The edges are
        // properties computed from the four stored fields, so writing one by name goes through its
        // setter and adjusts the size.
        runtime::ClassBuilder<VorRect>(i)
            .field("x", &VorRect::x)
            .field("y", &VorRect::y)
            .field("width", &VorRect::width)
            .field("height", &VorRect::height)
            .field("_weak", &VorRect::_weak)
            .property("isEmpty", &VorRect::get_isEmpty)
            .property("left", &VorRect::get_left, &VorRect::set_left)
            .property("right", &VorRect::get_right, &VorRect::set_right)
            .property("top", &VorRect::get_top, &VorRect::set_top)
            .property("bottom", &VorRect::get_bottom, &VorRect::set_bottom)
            .method("put", &VorRect::put)
            .method("putWeak", &VorRect::putWeak)
            .method("setSize", &VorRect::setSize)
            .method("setPosition", &VorRect::setPosition)
            .method("set", &VorRect::set)
            .method("copyFrom", &VorRect::copyFrom)
            .method("copyTo", &VorRect::copyTo)
            .method("overlaps", &VorRect::overlaps)
            .method("containsPoint", &VorRect::containsPoint)
            .method("union", &VorRect::union_)
            .method("floor", &VorRect::floor)
            .method("ceil", &VorRect::ceil)
            .method("round", &VorRect::round)
            .method("fromTwoPoints", &VorRect::fromTwoPoints)
            .method("unionWithPoint", &VorRect::unionWithPoint)
            .method("offset", &VorRect::offset)
            .method("destroy", &VorRect::destroy)
            .method("equals", &VorRect::equals)
            .method("intersection", &VorRect::intersection)
            .method("toString", &VorRect::toString)
            .method("get_isEmpty", &VorRect::get_isEmpty)
            .method("get_left", &VorRect::get_left)
            .method("set_left", &VorRect::set_left)
            .method("get_right", &VorRect::get_right)
            .method("set_right", &VorRect::set_right)
            .method("get_top", &VorRect::get_top)
            .method("set_top", &VorRect::set_top)
            .method("get_bottom", &VorRect::get_bottom)
            .method("set_bottom", &VorRect::set_bottom)
            .staticMethod("get", &VorRect::get)
            .staticMethod("weak", &VorRect::weak)
            .constructor<double, double, double, double>();
        // Reached through a cast for the same reason as in VorPoint: the flag belongs to a base
        // class.
        i.addField(
            "_inPool", [](runtime::Object& o) { return runtime::Value(static_cast<VorRect&>(o)._inPool); },
            [](runtime::Object& o, const runtime::Value& v) { static_cast<VorRect&>(o)._inPool = v.asBool(); });
        return i;
    }();
    return info;
}

}  // namespace voruda::math
