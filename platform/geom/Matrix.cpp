/*
 * Builds, combines and inverts 2-D affine transforms in place. The changing operations return the
 * matrix itself so that calls can be chained, and since each one applies after what is already
 * there, their order matters. rotate goes through concat, and the two box builders start from
 * identity and chain the basic steps.
 */
#include "platform/geom/Matrix.h"

#include <cmath>

#include "runtime/Num.h"

namespace platform::geom {

Matrix& Matrix::setTo(double a_, double b_, double c_, double d_, double tx_, double ty_) {
    a = a_;
    b = b_;
    c = c_;
    d = d_;
    tx = tx_;
    ty = ty_;
    return *this;
}

Matrix& Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
    return *this;
}

// sx multiplies the three terms that make up the output x, sy those of y. The translation scales
// too: tx = 10 scaled by 2 becomes 20.
Matrix& Matrix::scale(double sx, double sy) {
    a *= sx;
    c *= sx;
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
    return *this;
}

Matrix& Matrix::rotate(double radians) {
    double cs = std::cos(radians);
    double sn = std::sin(radians);
    return concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

// All six results are computed before setTo stores any, so m may be this matrix itself.
Matrix& Matrix::concat(const Matrix& m) {
    return setTo(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
                 tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty);
}

bool Matrix::invert() {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        setTo(0, 0, 0, 0, 0, 0);
        return false;
    }
    // The inverse is kept in locals because the last step still needs the old tx and ty. For scale
    // 2 and tx = 10 it gives a = 0.5 and tx = -5, so 12 goes back to 1.
    double ia = d / det;
    double ib = -b / det;
    double ic = -c / det;
    double id = a / det;
    setTo(ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty));
    return true;
}

Matrix& Matrix::createBox(double scaleX, double scaleY, double rotation, double tx_, double ty_) {
    identity();
    rotate(rotation);
    scale(scaleX, scaleY);
    return translate(tx_, ty_);
}

Matrix& Matrix::createGradientBox(double width, double height, double rotation, double tx_,
                                  double ty_) {
    // Rotating before scaling keeps the turned colour axis spanning the box: at a quarter turn
    // it runs across the box's height.
    identity();
    rotate(rotation);
    scale(width / kGradientSpan, height / kGradientSpan);
    // The gradient's origin lands on the box's centre. With width 100, tx_ 20 and no rotation,
    // -819.2 maps to -50 + 70 = 20, the left edge.
    return translate(tx_ + width / 2, ty_ + height / 2);
}

std::string Matrix::toString() const {
    using runtime::Num;
    return "(a=" + Num::format(a) + ", b=" + Num::format(b) + ", c=" + Num::format(c) +
           ", d=" + Num::format(d) + ", tx=" + Num::format(tx) + ", ty=" + Num::format(ty) + ")";
}

}  // namespace platform::geom
