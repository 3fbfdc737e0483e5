/*
 * Checks that each matrix operation acts after the transform already held, so calls read in the
 * order a point meets them. Whole-number cases are compared exactly; those going through sines or
 * division use a tolerance.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/geom/Matrix.h"

using platform::geom::Matrix;
using platform::geom::Point;

namespace {

void expectNear(const Matrix& m, const Matrix& e) {
    const double got[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    const double want[] = {e.a, e.b, e.c, e.d, e.tx, e.ty};
    // The index printed on failure follows the order a, b, c, d, tx, ty.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i << " " << m.toString();
}

}  // namespace

TEST(GeomMatrix, OperationsAppendTheirTransform) {
    Matrix m;
    m.translate(10, 0).scale(2, 3);
    // The later scale also multiplies the translation, 10 × 2 = 20; in the opposite order tx would
    // stay 10.
    EXPECT_EQ(m, Matrix(2, 0, 0, 3, 20, 0));
    EXPECT_EQ(m.transformPoint({1, 1}), Point(22, 3));
    EXPECT_EQ(m.deltaTransformPoint({1, 1}), Point(2, 3));
    // A positive quarter turn is clockwise on a y-down screen: +x goes to +y.
    Matrix r;
    r.rotate(std::numbers::pi / 2);
    Point p = r.transformPoint({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_NEAR(p.y, 1, 1e-15);
    m.identity();
    EXPECT_EQ(m, Matrix());
}

TEST(GeomMatrix, ConcatAppliesThisThenOther) {
    Matrix m(1, 0, 0, 1, 5, 0);  // translate first
    m.concat(Matrix(2, 0, 0, 2, 0, 0));
    // (1 + 5) × 2 = 12, where scaling first would give 7.
    EXPECT_EQ(m.transformPoint({1, 1}), Point(12, 2));
    Matrix r(0, 1, -1, 0, 3, 4);
    Matrix r2 = r;
    r2.concat(Matrix(1, 2, 3, 4, 5, 6));
    Point viaBoth = Matrix(1, 2, 3, 4, 5, 6).transformPoint(r.transformPoint({7, -2}));
    EXPECT_EQ(r2.transformPoint({7, -2}), viaBoth);
}

TEST(GeomMatrix, InvertAndSingular) {
    // The determinant is 2 × 3 − 1 × (−1) = 7, so the inverse holds inexact sevenths.
    Matrix m(2, 1, -1, 3, 4, -5);
    Matrix inv = m;
    EXPECT_TRUE(inv.invert());
    Matrix both = m;
    both.concat(inv);
    expectNear(both, Matrix());
    Matrix s(1, 2, 2, 4, 7, 8);
    EXPECT_FALSE(s.invert());
    // A zero determinant (1 × 4 − 2 × 2) reports false and also wipes the matrix, translation
    // included.
    EXPECT_EQ(s, Matrix(0, 0, 0, 0, 0, 0));
}

TEST(GeomMatrix, BoxesRotateBeforeScaling) {
    Matrix box;
    box.createBox(2, 3, std::numbers::pi / 2, 10, 20);
    // The turn gives b = 1 and c = −1, then x scales by 2 and y by 3; scaling first would give b =
    // 2, c = −3.
    expectNear(box, Matrix(0, 3, -2, 0, 10, 20));
    Matrix g;
    g.createGradientBox(100, 50, 0, 10, 0);
    // The gradient axis ends, ±819.2, land on the box's left and right edges.
    EXPECT_NEAR(g.transformPoint({-819.2, 0}).x, 10, 1e-12);
    EXPECT_NEAR(g.transformPoint({819.2, 0}).x, 110, 1e-12);
    g.createGradientBox(100, 50, std::numbers::pi / 2);
    Point top = g.transformPoint({-819.2, 0});
    Point bottom = g.transformPoint({819.2, 0});
    EXPECT_NEAR(top.y, 0, 1e-12);
    EXPECT_NEAR(bottom.y, 50, 1e-12);
    // Centred on 50, not 60: the omitted offsets count as 0 and the earlier 10 is not kept.
    EXPECT_NEAR(top.x, 50, 1e-12);
}
