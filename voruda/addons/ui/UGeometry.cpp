/*
 * Places, sizes and compares objects on the plane: centring, resizing to a ratio or bounds,
 * overlap tests and grid points. Only center moves an object; the others work on numbers and
 * points. The overlap tests count touching edges as a hit.
 */
#include "voruda/addons/ui/U.h"

#include <cmath>

#include "voruda/VorObject.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

// Geometry ----------------------------------------------------------------------------------------

namespace {

// The sign of a difference; 0 for none (or NaN).
double uDirectionOf(double d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); }

// A field that is not a number counts as 0, as does NaN's absence of a usable type such as text.
double uBoundField(const Value& bounds, const char* name) {
    Value v = U::field(bounds, name, Value(0));
    return v.isNumber() ? v.asFloat() : 0;
}

}  // namespace

void U::center(const Ref<VorObject>& reference, const Ref<VorObject>& object, bool centerX, bool centerY) {
    if (!reference || !object) return;
    // The object moves by half the difference in size: a 50 wide object on a 200 wide reference at
    // x 100 lands at 175. A larger object sticks out equally on both sides.
    if (centerX) object->set_x(reference->x + (reference->get_width() - object->get_width()) * 0.5);
    if (centerY) object->set_y(reference->y + (reference->get_height() - object->get_height()) * 0.5);
}

Ref<math::VorPoint> U::applyResize(double resize_ratio, int32_t resize_ratio_axis, double w, double h,
                                   Ref<math::VorPoint> pt) {
    // A given point is overwritten and returned; a new one is made only for null.
    if (!pt) pt = runtime::make<math::VorPoint>(0, 0);
    // A ratio of 0 or less turns the adjustment off, and the small tolerance keeps rounding noise
    // from changing a size that already fits. On axis 1 the width leads: 200 by 50 at ratio 2
    // becomes 200 by 100.
    if (resize_ratio > 0 && std::fabs(w / h - resize_ratio) > 0.0001) {
        if (resize_ratio_axis == 1)
            h = w * (1 / resize_ratio);
        else
            w = h * (1 / resize_ratio);
    }
    // Whole parts below 1 (and NaN) give 1; a huge size stays as it is.
    if (!(std::trunc(w) >= 1)) w = 1;
    if (!(std::trunc(h) >= 1)) h = 1;
    pt->set(w, h);
    return pt;
}

platform::geom::Point U::conformToBounds(platform::geom::Point pt, const Value& bounds) {
    if (bounds.isNull()) return pt;
    double minW = uBoundField(bounds, "min_width");
    double minH = uBoundField(bounds, "min_height");
    double maxW = uBoundField(bounds, "max_width");
    double maxH = uBoundField(bounds, "max_height");
    // The maximum is applied last, so it wins if the limits cross. Bounds need both maxima, since
    // one that is not a number counts as 0 and pulls that side down to it.
    if (minW > pt.x) pt.x = minW;
    if (minH > pt.y) pt.y = minH;
    if (maxW < pt.x) pt.x = maxW;
    if (maxH < pt.y) pt.y = maxH;
    return pt;
}

Ref<math::VorPoint> U::obj_direction(const Ref<VorObject>& a, const Ref<VorObject>& b) {
    if (!a || !b) return math::VorPoint::get(0, 0);
    // The signs point from b towards a: with a at x 10 and b at x 30, the x part is -1.
    return math::VorPoint::get(uDirectionOf(a->x - b->x), uDirectionOf(a->y - b->y));
}

bool U::aabb_test(const Ref<VorObject>& a, const Ref<VorObject>& b) { return aabb_test_mult(a, b, 1, 1); }

bool U::aabb_test_mult(const Ref<VorObject>& a, const Ref<VorObject>& b, double multA, double multB) {
    if (!a || !b) return false;
    double aw = a->get_width(), ah = a->get_height(), bw = b->get_width(), bh = b->get_height();
    // Growth is split over both sides so that the box keeps its centre: width 10 with a multiplier
    // of 2 gains 5 on the left and 5 on the right.
    double aGrowX = (aw * multA - aw) / 2, aGrowY = (ah * multA - ah) / 2;
    double bGrowX = (bw * multB - bw) / 2, bGrowY = (bh * multB - bh) / 2;
    double aL = a->x - aGrowX, aR = a->x + aw + aGrowX, aT = a->y - aGrowY, aB = a->y + ah + aGrowY;
    double bL = b->x - bGrowX, bR = b->x + bw + bGrowX, bT = b->y - bGrowY, bB = b->y + bh + bGrowY;
    // Left plus right is twice a centre, so the sum of the full widths is held against twice the
    // centre distance and nothing needs halving. Boxes 0 to 10 and 10 to 20 give 20 >= 20, a hit.
    return (aR - aL) + (bR - bL) >= std::fabs((bL + bR) - (aL + aR)) &&
           (aB - aT) + (bB - bT) >= std::fabs((bT + bB) - (aT + aB));
}

bool U::point_circle_test(double px, double py, double cx, double cy, double r) {
    return r * r >= (px - cx) * (px - cx) + (py - cy) * (py - cy);
}

bool U::circle_test(double x1, double y1, double r1, double x2, double y2, double r2) {
    // Comparing squares avoids a square root. Radii 3 and 2 with centres 5 apart give 25 >= 25, so
    // touching circles meet.
    return (r1 + r2) * (r1 + r2) >= (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

std::vector<Ref<math::VorPoint>> U::getLocList(int32_t xStart, int32_t yStart, int32_t xEnd, int32_t yEnd) {
    std::vector<Ref<math::VorPoint>> list;
    // Both ends are included, row by row, and an end before its start gives an empty list. The
    // 64-bit counters let the loops finish even when an end is the largest 32-bit integer.
    for (int64_t yi = yStart; yi <= yEnd; ++yi)
        for (int64_t xi = xStart; xi <= xEnd; ++xi) list.push_back(math::VorPoint::get(double(xi), double(yi)));
    return list;
}

}  // namespace voruda::addons::ui
