/*
 * Turns the matrix in place about the origin by rotating the pairs (a, b), (c, d) and (tx, ty), so
 * the translation swings round as well.
 */
#include "voruda/math/VorMatrix.h"

namespace voruda::math {

VorMatrix& VorMatrix::rotateWithTrig(double cos, double sin) {
    // Held in a1 because the next line still needs the old a.
    double a1 = a * cos - b * sin;
    b = a * sin + b * cos;
    a = a1;
    double c1 = c * cos - d * sin;
    d = c * sin + d * cos;
    c = c1;
    double tx1 = tx * cos - ty * sin;
    ty = tx * sin + ty * cos;
    tx = tx1;
    return *this;
}

VorMatrix& VorMatrix::rotateBy180() {
    setTo(-a, -b, -c, -d, -tx, -ty);
    return *this;
}

VorMatrix& VorMatrix::rotateByPositive90() {
    setTo(-b, a, -d, c, -ty, tx);
    return *this;
}

VorMatrix& VorMatrix::rotateByNegative90() {
    setTo(b, -a, d, -c, ty, -tx);
    return *this;
}

}  // namespace voruda::math
