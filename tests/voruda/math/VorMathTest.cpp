/*
 * Checks the arithmetic that needs no sprites or game state: rounding, limits, wrapping,
 * comparisons, fast trigonometry, angles, matrices and the velocity step. The cases concentrate on
 * edges such as halves, inclusive borders, values past the int32 range, NaN and negative zero.
 * Exact comparisons are used where the result must match to the last bit, and tolerances where a
 * method only approximates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "voruda/math/VorAngle.h"
#include "voruda/math/VorMath.h"
#include "voruda/math/VorMatrix.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/math/VorVelocity.h"

using namespace voruda::math;

TEST(VorMathTest, RoundingBoundsAndWrapping) {
    EXPECT_EQ(VorMath::roundDecimal(3.14159, 2), 3.14);
    // Halves round towards positive infinity, so 2.5 gives 3 but -2.5 gives -2.
    EXPECT_EQ(VorMath::roundDecimal(2.5, 0), 3);
    EXPECT_EQ(VorMath::roundDecimal(-2.5, 0), -2);
    EXPECT_EQ(VorMath::roundDecimal(3e10, 1), 3e10);  // past the int32 range
    EXPECT_EQ(VorMath::bound(5, 0, 3), 3);
    // An absent limit leaves that side open; with both left out the value passes through
    // unchanged.
    EXPECT_EQ(VorMath::bound(-1, 0, std::nullopt), 0);
    EXPECT_EQ(VorMath::bound(7), 7);
    // The far edges count as inside: x 10 equals 0 + 10 and y 20 equals 0 + 20.
    EXPECT_TRUE(VorMath::pointInCoordinates(10, 20, 0, 0, 10, 20));
    auto rect = VorRect::weak(0, 0, 10, 20);
    EXPECT_TRUE(VorMath::pointInVorRect(10, 20, rect));
    EXPECT_TRUE(rect->_weak);  // read, not put back
    EXPECT_FALSE(VorMath::pointInVorRect(10.5, 20, rect));
    rect->put();
    EXPECT_FALSE(VorMath::pointInVorRect(0, 0, nullptr));
    EXPECT_TRUE(VorMath::pointInRectangle(10, 20, platform::geom::Rectangle(0, 0, 10, 20)));
    EXPECT_EQ(VorMath::maxAdd(8, 5, 10), 10);
    // The sum -3 is raised to the default minimum of 0; the next call lowers the minimum to -10
    // and keeps -3.
    EXPECT_EQ(VorMath::maxAdd(2, -5, 10), 0);
    EXPECT_EQ(VorMath::maxAdd(2, -5, 10, -10), -3);
    struct Wrap {
        int32_t v, lo, hi, expected;
    };
    // Both ends belong to the range, so its length is hi - lo + 1. In 0..359 that is 360 and 725
    // becomes 5; in 0..350 it is 351 and -30 becomes 321. A range with lo above hi answers lo.
    for (Wrap w : {Wrap{-1, 0, 359, 359}, Wrap{360, 0, 359, 0}, Wrap{725, 0, 359, 5}, Wrap{-30, 0, 350, 321},
                   Wrap{5, 10, 3, 10}})
        EXPECT_EQ(VorMath::wrap(w.v, w.lo, w.hi), w.expected) << w.v << " " << w.lo << " " << w.hi;
}

TEST(VorMathTest, ComparisonsSignsAndIntegers) {
    EXPECT_TRUE(VorMath::equal(1, 1.00000005));
    EXPECT_FALSE(VorMath::equal(1, 1.0000001));
    EXPECT_TRUE(VorMath::equal(1, 1.05, 0.1));
    // Zero counts as positive, which is why it shares a sign with 5 but not with -5.
    EXPECT_EQ(VorMath::signOf(0), 1);
    EXPECT_TRUE(VorMath::sameSign(0, 5));
    EXPECT_FALSE(VorMath::sameSign(0, -5));
    EXPECT_TRUE(VorMath::isOdd(-3));
    // The fraction is dropped first, so 2.9 is tested as 2.
    EXPECT_TRUE(VorMath::isEven(2.9));
    EXPECT_EQ(VorMath::numericComparison(NAN, 1), 0);
    EXPECT_EQ(VorMath::getDecimals(1.25), 2);
    EXPECT_EQ(VorMath::getDecimals(3), 0);
    // The 5 matches the five characters after the point in "1.5e-07", not the number of decimal
    // places.
    EXPECT_EQ(VorMath::getDecimals(1.5e-07), 5);
    // The lowest int32 has no positive counterpart, so it comes back unchanged.
    EXPECT_EQ(VorMath::absInt(-2147483647 - 1), -2147483647 - 1);
    EXPECT_EQ(VorMath::absInt(-4), 4);
    EXPECT_EQ(VorMath::MIN_VALUE_INT - 1, -2147483647 - 1);
}

TEST(VorMathTest, FastTrigonometry) {
    const double pi = 3.141592653589793;
    EXPECT_NEAR(VorMath::fastSin(pi / 2), 1, 1e-9);
    EXPECT_NEAR(VorMath::fastCos(0), 1, 1e-9);
    EXPECT_EQ(VorMath::fastSin(0), 0);
    // The range spans more than one full turn on each side of zero, so the angle reduction is
    // tested along with the curve.
    for (double n = -10; n <= 10; n += 0.37) EXPECT_NEAR(VorMath::fastSin(n), std::sin(n), 0.0011) << n;
}

TEST(VorAngleTest, WrapFacingAndCoordinates) {
    EXPECT_EQ(VorAngle::wrapAngle(540), 180);
    EXPECT_EQ(VorAngle::wrapAngle(-190), 170);
    EXPECT_EQ(VorAngle::wrapAngle(180), 180);
    EXPECT_EQ(VorAngle::angleFromFacing(0x0110, true), -45);
    EXPECT_EQ(VorAngle::angleFromFacing(0x0011, true), 0);
    // Without the second argument the result is in radians.
    EXPECT_EQ(VorAngle::angleFromFacing(0x0100), -90 * VorAngle::get_TO_RAD());
    auto polar = VorAngle::getPolarCoords(0, 1);
    EXPECT_EQ(polar->x, 1);
    // Polar results keep the radius in x and the angle in degrees in y.
    EXPECT_EQ(polar->y, 90);
    auto cart = VorAngle::getCartesianCoords(2, 90);
    // The cosine of 90 degrees is not exactly zero in doubles, and the tiny remainder is kept
    // rather than rounded away.
    EXPECT_NEAR(cart->x, 1.2e-16, 1e-17);
    EXPECT_EQ(cart->y, 2);
    polar->put();
    cart->put();
}

TEST(VorMatrixTest, QuarterTurnsAreExact) {
    VorMatrix m(1.5, 2, -3, 4, 5, -6);
    VorMatrix start = m;
    for (int i = 0; i < 4; ++i) m.rotateByPositive90();
    EXPECT_TRUE(m.equals(start));
    // The turns must change the matrix itself and return it by reference; with a returned copy,
    // the second turn would miss m.
    m.rotateByPositive90().rotateByNegative90();
    EXPECT_TRUE(m.equals(start));
    m.rotateBy180();
    // A half turn negates all six values, the translation included.
    EXPECT_TRUE(m.equals(VorMatrix(-1.5, -2, 3, -4, -5, 6)));
    VorMatrix r;
    r.rotateWithTrig(0, 1);
    EXPECT_TRUE(r.equals(VorMatrix(0, 1, -1, 0, 0, 0)));
}

TEST(VorVelocityTest, ComputeVelocity) {
    struct Case {
        double v, a, d, max, elapsed, expected;
    };
    // Drag only slows and stops at zero: 10 less 25 gives 0, not -15. It is ignored while there is
    // acceleration, so 100 + 10 gives 110 despite a drag of 1000. A maximum of 0 means no cap, so
    // 95 + 20 stays 115.
    for (Case c : {Case{100, 0, 50, 0, 0.5, 75}, Case{10, 0, 50, 0, 0.5, 0}, Case{-10, 0, 50, 0, 0.5, 0},
                   Case{-100, 0, 50, 0, 0.5, -75}, Case{100, 10, 1000, 0, 1, 110}, Case{95, 20, 0, 100, 1, 100},
                   Case{-95, -20, 0, 100, 1, -100}, Case{95, 20, 0, 0, 1, 115}})
        EXPECT_EQ(VorVelocity::computeVelocity(c.v, c.a, c.d, c.max, c.elapsed), c.expected) << c.v << " " << c.a;
    // NaN is not equal to 0, so it takes the acceleration path and spoils the result instead of
    // falling back to drag.
    EXPECT_TRUE(std::isnan(VorVelocity::computeVelocity(100, NAN, 50, 0, 1)));
    // The cap's odd corners: a zero velocity is never capped, not even by a negative max (which
    // otherwise swaps the bounds: above it caps to it, below its negation to that); a NaN max
    // caps nothing; a zero keeps its sign.
    for (Case c : {Case{0, 0, 0, -5, 1, 0}, Case{3, 0, 0, -5, 1, -5}, Case{-8, 0, 0, -5, 1, 5},
                   Case{30, 0, 0, NAN, 1, 30}, Case{-30, 0, 0, NAN, 1, -30}, Case{30, 0, 0, INFINITY, 1, 30}})
        EXPECT_EQ(VorVelocity::computeVelocity(c.v, c.a, c.d, c.max, c.elapsed), c.expected) << c.v << " " << c.max;
    // An equality check cannot tell -0.0 from 0.0, hence the look at the sign bit.
    EXPECT_TRUE(std::signbit(VorVelocity::computeVelocity(-0.0, 0, 0, 10, 1)));
    EXPECT_TRUE(std::signbit(VorVelocity::computeVelocity(-0.0, 0, 0, -10, 1)));
    EXPECT_TRUE(std::isnan(VorVelocity::computeVelocity(NAN, 0, 0, 10, 1)));
    auto v = VorVelocity::velocityFromAngle(90, 10);
    EXPECT_NEAR(v->x, 0, 1e-12);
    EXPECT_EQ(v->y, 10);
    v->put();
}
