#pragma once

#include <algorithm>
#include <string>

#include "platform/geom/Point.h"

namespace platform::geom {

// An axis-aligned rectangle: top-left corner and size. A rectangle whose width or height is not
// positive is empty; empty rectangles contain nothing and intersect nothing.
class Rectangle {
public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    double get_left() const { return x; }
    double get_right() const { return x + width; }
    double get_top() const { return y; }
    double get_bottom() const { return y + height; }
    Point get_topLeft() const { return {x, y}; }
    Point get_bottomRight() const { return {x + width, y + height}; }
    Point get_size() const { return {width, height}; }
    // Moving an edge keeps the opposite edge where it is.
    void set_left(double v);
    void set_right(double v) { width = v - x; }
    void set_top(double v);
    void set_bottom(double v) { height = v - y; }
    void set_topLeft(const Point& p);
    void set_bottomRight(const Point& p);
    void set_size(const Point& p) {
        width = p.x;
        height = p.y;
    }

    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    // Half-open: the left and top edges are inside, the right and bottom edges are not.
    bool contains(double px, double py) const;
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    // An empty rectangle is not contained in anything.
    bool containsRect(const Rectangle& r) const;
    bool intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }
    // The common area; (0, 0, 0, 0) when there is none.
    // Inline: the GL renderer clips every tile record by it.
    Rectangle intersection(const Rectangle& r) const {
        if (isEmpty() || r.isEmpty()) return {};
        const double x0 = std::max(x, r.x);
        const double y0 = std::max(y, r.y);
        const double x1 = std::min(x + width, r.x + r.width);
        const double y1 = std::min(y + height, r.y + r.height);
        if (!(x1 > x0) || !(y1 > y0)) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // `union` (a C++ keyword): the smallest rectangle holding both; an empty operand does not
    // count.
    Rectangle unionWith(const Rectangle& r) const;

    void inflate(double dx, double dy);
    void inflatePoint(const Point& p) { inflate(p.x, p.y); }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    void offsetPoint(const Point& p) { offset(p.x, p.y); }
    void setEmpty() { x = y = width = height = 0; }
    void setTo(double x_, double y_, double w, double h) {
        x = x_;
        y = y_;
        width = w;
        height = h;
    }
    void copyFrom(const Rectangle& r) { *this = r; }
    Rectangle clone() const { return *this; }
    bool equals(const Rectangle& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    bool operator==(const Rectangle& r) const { return equals(r); }
    std::string toString() const;
};

}  // namespace platform::geom
