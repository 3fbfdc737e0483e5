/*
 * Supplies the vector arithmetic of Point: length, distance, scaling to a length, blending and
 * polar conversion, with angles in radians.
 */
#include "platform/geom/Point.h"

#include <cmath>

#include "runtime/Num.h"

namespace platform::geom {

double Point::length() const { return std::sqrt(x * x + y * y); }

void Point::normalize(double thickness) {
    double len = length();
    if (len == 0) return;
    // A negative thickness gives a negative factor and so reverses the direction.
    double k = thickness / len;
    x *= k;
    y *= k;
}

std::string Point::toString() const {
    return "(x=" + runtime::Num::format(x) + ", y=" + runtime::Num::format(y) + ")";
}

double Point::distance(const Point& p1, const Point& p2) { return p1.subtract(p2).length(); }

// f is not limited: values outside 0..1 continue the line beyond the two points.
Point Point::interpolate(const Point& p1, const Point& p2, double f) {
    return {p2.x + f * (p1.x - p2.x), p2.y + f * (p1.y - p2.y)};
}

Point Point::polar(double len, double angle) {
    return {len * std::cos(angle), len * std::sin(angle)};
}

}  // namespace platform::geom
