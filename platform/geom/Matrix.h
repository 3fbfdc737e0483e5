#pragma once

#include <string>

#include "platform/geom/Point.h"

namespace platform::geom {

// A 2-D affine transform: (x, y) goes to (a·x + c·y + tx, b·x + d·y + ty). Screen y points
// down, so a positive rotation turns clockwise on screen. The operations that change the
// matrix (translate, scale, rotate, concat) append their transform: it applies after the
// matrix's current one. The engine derives from this class; it has no virtual members.
class Matrix {
public:
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    Matrix() = default;
    Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    Matrix& identity() { return setTo(1, 0, 0, 1, 0, 0); }
    Matrix& setTo(double a_, double b_, double c_, double d_, double tx_, double ty_);
    Matrix& translate(double dx, double dy);
    Matrix& scale(double sx, double sy);
    Matrix& rotate(double radians);
    // This transform followed by m.
    Matrix& concat(const Matrix& m);
    // A singular matrix (determinant 0 or not finite) has no inverse: it becomes all zeros,
    // mapping everything to the origin, rather than filling with infinities. Returns whether
    // the inverse existed.
    bool invert();
    // identity, rotate, scale, translate, in this order.
    Matrix& createBox(double scaleX, double scaleY, double rotation = 0, double tx_ = 0,
                      double ty_ = 0);
    // The box that maps gradient space, whose colour axis runs from -819.2 to 819.2 along x,
    // onto a width × height box at (tx_, ty_), turned by rotation about its centre (at 0 the
    // colours run left to right, at a quarter turn top to bottom).
    Matrix& createGradientBox(double width, double height, double rotation = 0, double tx_ = 0,
                              double ty_ = 0);
    void copyFrom(const Matrix& m) { setTo(m.a, m.b, m.c, m.d, m.tx, m.ty); }
    Matrix clone() const { return {a, b, c, d, tx, ty}; }

    Point transformPoint(const Point& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

    bool equals(const Matrix& m) const {
        return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
    }
    bool operator==(const Matrix& m) const { return equals(m); }
    std::string toString() const;

    // The width of the gradient space that createGradientBox maps onto its box.
    static constexpr double kGradientSpan = 1638.4;
};

}  // namespace platform::geom
