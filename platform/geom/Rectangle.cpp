/*
 * Moves edges of a rectangle and answers containment and union questions about it. Only the corner
 * and the size are stored, so right and bottom are derived as x + width and y + height.
 */
#include "platform/geom/Rectangle.h"

#include <algorithm>

#include "runtime/Num.h"

namespace platform::geom {

void Rectangle::set_left(double v) {
    // The width must change while x still holds the old edge: x = 10, width 30 and v = 15 give
    // width 25, leaving the right edge at 40.
    width -= v - x;
    x = v;
}

void Rectangle::set_top(double v) {
    height -= v - y;
    y = v;
}

void Rectangle::set_topLeft(const Point& p) {
    set_left(p.x);
    set_top(p.y);
}

void Rectangle::set_bottomRight(const Point& p) {
    set_right(p.x);
    set_bottom(p.y);
}

bool Rectangle::contains(double px, double py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
}

bool Rectangle::containsRect(const Rectangle& r) const {
    if (r.isEmpty() || isEmpty()) return false;
    // Shared edges count as contained, so a rectangle contains itself unless it is empty.
    return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    double x0 = std::min(x, r.x);
    double y0 = std::min(y, r.y);
    double x1 = std::max(x + width, r.x + r.width);
    double y1 = std::max(y + height, r.y + r.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Negative amounts shrink about the centre and can make the size negative: width 10 with dx = -6
// becomes -2, which counts as empty.
void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    width += 2 * dx;
    y -= dy;
    height += 2 * dy;
}

std::string Rectangle::toString() const {
    using runtime::Num;
    return "(x=" + Num::format(x) + ", y=" + Num::format(y) + ", w=" + Num::format(width) +
           ", h=" + Num::format(height) + ")";
}

}  // namespace platform::geom
