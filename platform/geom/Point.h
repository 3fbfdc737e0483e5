#pragma once

#include <string>

namespace platform::geom {

// A 2-D point or vector; plain value with public coordinates.
class Point {
public:
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double x_, double y_) : x(x_), y(y_) {}

    double length() const;

    Point add(const Point& v) const { return {x + v.x, y + v.y}; }
    Point subtract(const Point& v) const { return {x - v.x, y - v.y}; }
    Point clone() const { return *this; }
    bool equals(const Point& p) const { return x == p.x && y == p.y; }
    // Scales the vector to the given length; the zero vector has no direction and stays.
    void normalize(double thickness);
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    void setTo(double x_, double y_) {
        x = x_;
        y = y_;
    }
    void copyFrom(const Point& p) { *this = p; }
    std::string toString() const;

    static double distance(const Point& p1, const Point& p2);
    // f = 1 gives p1, f = 0 gives p2.
    static Point interpolate(const Point& p1, const Point& p2, double f);
    static Point polar(double len, double angle);

    bool operator==(const Point& p) const { return equals(p); }
};

}  // namespace platform::geom
