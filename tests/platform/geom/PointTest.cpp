/*
 * Covers point arithmetic, separating calls that return a new point from those that change their
 * own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/geom/Point.h"

using platform::geom::Point;

TEST(GeomPoint, ArithmeticAndLength) {
    Point p(3, 4);
    EXPECT_EQ(p.length(), 5);
    EXPECT_EQ(p.add({1, 2}), Point(4, 6));
    // (2, 2) comes from (3, 4), so the add before it left p alone.
    EXPECT_EQ(p.subtract({1, 2}), Point(2, 2));
    EXPECT_EQ(Point::distance({0, 0}, {3, 4}), 5);
    p.offset(-3, 1);
    EXPECT_EQ(p, Point(0, 5));
    Point q;
    q.copyFrom(p);
    EXPECT_TRUE(q.equals(p));
    q.setTo(7, 8);
    EXPECT_EQ(q, Point(7, 8));
}

TEST(GeomPoint, NormalizeKeepsZeroVector) {
    Point p(3, 4);
    p.normalize(10);
    EXPECT_DOUBLE_EQ(p.x, 6);
    EXPECT_DOUBLE_EQ(p.y, 8);
    Point z;
    // Dividing by the zero length would give NaN, which equals nothing and would fail the next
    // check.
    z.normalize(1);
    EXPECT_EQ(z, Point(0, 0));
}

TEST(GeomPoint, InterpolateAndPolar) {
    // f = 1 is the first point, f = 0 the second.
    EXPECT_EQ(Point::interpolate({10, 20}, {0, 0}, 1), Point(10, 20));
    EXPECT_EQ(Point::interpolate({10, 20}, {0, 0}, 0), Point(0, 0));
    EXPECT_EQ(Point::interpolate({10, 20}, {0, 0}, 0.5), Point(5, 10));
    Point p = Point::polar(2, std::numbers::pi / 2);
    // The double nearest π/2 has a cosine slightly off zero, hence the tolerance.
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_DOUBLE_EQ(p.y, 2);
}
