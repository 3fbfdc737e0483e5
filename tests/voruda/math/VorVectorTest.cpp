/*
 * Checks the vector's length, angle, bounce, intersection and pooling, including what happens when
 * it is too short to have a direction. Several results are compared to the last bit, so a change
 * in the order of the arithmetic can fail a test although the value is still right for practical
 * use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "voruda/math/VorVector.h"

using namespace voruda::math;
using runtime::Ref;

namespace {

Ref<VorVector> vec(double x, double y) { return runtime::make<VorVector>(x, y); }

}  // namespace

TEST(VorVectorTest, LengthAngleAndTruncate) {
    auto v = vec(3, 4);
    EXPECT_EQ(v->get_length(), 5);
    EXPECT_EQ(v->get_dx(), 0.6);
    EXPECT_EQ(v->get_dy(), 0.8);
    EXPECT_EQ(v->get_degrees(), 53.13010235415598);
    v->set_length(10);
    EXPECT_NEAR(v->x, 6, 1e-12);
    EXPECT_NEAR(v->y, 8, 1e-12);
    v->truncate(2);
    EXPECT_NEAR(v->get_length(), 2, 1e-12);
    EXPECT_NEAR(v->get_dx(), 0.6, 1e-12);
    EXPECT_EQ(VorVector::EPSILON_SQUARED, 9.999999999999998e-15);
    EXPECT_TRUE(vec(0.6, 0.8)->isNormalized());
    v->set(1, 0)->rotateByDegrees(90);
    // No double equals pi / 2 exactly, so the cosine leaves this tiny remainder instead of 0.
    EXPECT_EQ(v->x, 6.123233995736766e-17);
    EXPECT_EQ(v->y, 1);
}

TEST(VorVectorTest, NearZeroVector) {
    auto v = vec(0.00000005, 0);
    // A length of 5e-8 counts as zero, so the vector has no direction, and normalize, set_length
    // and truncate leave it alone. Setting the angle still turns it, at its true length, onto the
    // y axis.
    EXPECT_TRUE(v->isZero());
    EXPECT_EQ(v->get_dx(), 0);
    EXPECT_EQ(v->get_radians(), 0);
    v->normalize();
    v->set_length(5);
    v->truncate(1);
    EXPECT_EQ(v->x, 0.00000005);
    v->set_degrees(90);
    EXPECT_NEAR(v->y, 0.00000005, 1e-20);
    EXPECT_TRUE(std::isnan(vec(0, 0)->radiansBetween(vec(1, 0))));
}

TEST(VorVectorTest, BounceIntersectionsAndSign) {
    auto v = vec(1, -1);
    // Against the normal (0, 1) the y part flips and the x part is kept: (1, -1) becomes (1, 1).
    // The friction form drops the x part here.
    v->bounce(vec(0, 1));
    EXPECT_EQ(v->x, 1);
    EXPECT_EQ(v->y, 1);
    v->set(1, -1)->bounceWithFriction(vec(0, 1));
    EXPECT_EQ(v->x, 0);
    EXPECT_EQ(v->y, 1);

    // Segments from (0, 0) along (2, 2) and from (0, 2) along (2, -2) meet halfway, at (1, 1).
    auto hit = vec(2, 2)->findIntersectionInBounds(vec(0, 0), vec(0, 2), vec(2, -2));
    EXPECT_EQ(hit->x, 1);
    EXPECT_EQ(hit->y, 1);
    auto parallel = vec(2, 2)->findIntersectionInBounds(vec(0, 0), vec(0, 1), vec(2, 2));
    EXPECT_TRUE(std::isnan(parallel->x));
    // The second segment starts on the first one's start point: t1 = 0 is no crossing.
    auto atStart = vec(2, 2)->findIntersectionInBounds(vec(0, 0), vec(0, 0), vec(2, -2));
    EXPECT_TRUE(std::isnan(atStart->x));

    auto o = vec(0, 0);
    EXPECT_EQ(o->sign(vec(1, 0), vec(0, 1)), 1);
    EXPECT_EQ(o->sign(vec(0, 1), vec(1, 0)), -1);
    EXPECT_EQ(o->sign(vec(1, 1), vec(2, 2)), 0);
    for (auto& r : {hit, parallel, atStart}) r->put();
}

TEST(VorVectorTest, OwnPoolAndNamedProperties) {
    auto v = VorVector::get(1, 2);
    v->put();
    v->put();
    auto again = VorVector::get(3, 4);
    EXPECT_EQ(again, v);
    EXPECT_EQ(again->x, 3);
    // Had the second put pooled the object twice, this get would return the vector that `again`
    // still uses.
    EXPECT_NE(VorVector::get(), v);
    again->setProperty("length", runtime::Value(10.0));
    EXPECT_NEAR(again->get_length(), 10, 1e-12);
    again->put();
}
