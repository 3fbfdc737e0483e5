/*
 * Checks distance, angle and velocity helpers between sprites and points without running a game;
 * the fixture only sets up the statics. Sprites are placed by their centre, so the expected
 * numbers follow from plain offsets such as 3-4-5 triangles. Velocity helpers take their direction
 * from the angle and, given a time limit, their speed from the distance. Two rules recur
 * throughout: weak points are given back even when the call has nothing else to do, and null or
 * destroyed sprites must not cause a change or a crash.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Reflect.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/math/VorAngle.h"
#include "voruda/math/VorMath.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorVelocity.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorObject;
using voruda::VorSprite;
using voruda::math::VorAngle;
using voruda::math::VorMath;
using voruda::math::VorPoint;
using voruda::math::VorVelocity;

namespace {

constexpr double kPi = 3.141592653589793;

// Shared by three suites through the aliases below, so that each helper class reports under its
// own name.
class SpriteOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        voruda::VorG::initStatics();
        VorObject::initStatics();
    }
    // A sprite whose centre is (cx, cy), with its origin at (5, 5).
    static Ref<VorSprite> centredAt(double cx, double cy) {
        // The position is the top-left corner, so the origin offset of 5 is taken off here and
        // added back when a helper works out the centre.
        auto sprite = make<VorSprite>(cx - 5, cy - 5);
        sprite->origin->set(5, 5);
        return sprite;
    }
    static void expectPoint(const Ref<VorPoint>& p, double x, double y) {
        EXPECT_NEAR(p->x, x, 1e-9);
        EXPECT_NEAR(p->y, y, 1e-9);
    }
};

using VorMathSpriteTest = SpriteOpsTest;
using VorAngleSpriteTest = SpriteOpsTest;
using VorVelocitySpriteTest = SpriteOpsTest;

TEST_F(VorMathSpriteTest, DistancesBetweenCentres) {
    auto a = centredAt(5, 5);
    struct Case {
        double cx, cy;
        int32_t distance;
    };
    // Distances are truncated, not rounded: the offset (1, 1) is 1.41 and gives 1, and 2.9 gives
    // 2.
    for (Case c : {Case{8, 9, 5}, Case{6, 6, 1}, Case{5, 5, 0}, Case{5 - 2.9, 5, 2}})
        EXPECT_EQ(VorMath::distanceBetween(a, centredAt(c.cx, c.cy)), c.distance) << c.cx << "," << c.cy;
    auto b = centredAt(8, 9);
    // The distance is exactly 5, so the default comparison is strict and only the last argument
    // lets equality through.
    EXPECT_FALSE(VorMath::isDistanceWithin(a, b, 5));
    EXPECT_TRUE(VorMath::isDistanceWithin(a, b, 5, true));
    EXPECT_TRUE(VorMath::isDistanceWithin(a, b, 5.01));
    EXPECT_FALSE(VorMath::isDistanceWithin(a, b, 4.99, true));
    EXPECT_EQ(VorMath::distanceToPoint(a, make<VorPoint>(5, 105)), 100);
    EXPECT_FALSE(VorMath::isDistanceToPointWithin(a, make<VorPoint>(5, 15), 10));
    EXPECT_TRUE(VorMath::isDistanceToPointWithin(a, make<VorPoint>(5, 15), 10, true));
}

TEST_F(VorMathSpriteTest, WeakTargetsGoBackAndNullsGiveZero) {
    auto a = centredAt(0, 0);
    auto weak = VorPoint::weak(3, 4);
    EXPECT_EQ(VorMath::distanceToPoint(a, weak), 5);
    // The cleared flag shows that the point went back to the pool, so callers must not use a weak
    // point after passing it.
    EXPECT_FALSE(weak->_weak);
    auto weak2 = VorPoint::weak(3, 4);
    EXPECT_TRUE(VorMath::isDistanceToPointWithin(a, weak2, 6));
    EXPECT_FALSE(weak2->_weak);
    auto kept = make<VorPoint>(3, 4);
    VorMath::distanceToPoint(a, kept);
    EXPECT_EQ(kept->x, 3);  // a plain point is only read

    // The early answer for a null sprite must still give the weak point back, or it would be lost
    // to the pool.
    auto weak3 = VorPoint::weak(3, 4);
    EXPECT_EQ(VorMath::distanceToPoint(nullptr, weak3), 0);
    EXPECT_FALSE(weak3->_weak);
    EXPECT_EQ(VorMath::distanceBetween(a, nullptr), 0);
    EXPECT_EQ(VorMath::distanceBetween(nullptr, a), 0);
    // Null gives false rather than counting as distance 0, which would lie within 1000.
    EXPECT_FALSE(VorMath::isDistanceWithin(nullptr, a, 1000));
    EXPECT_EQ(VorMath::distanceToPoint(a, nullptr), 0);
    EXPECT_FALSE(VorMath::isDistanceToPointWithin(a, nullptr, 1000));

    // A destroyed sprite has no origin: its position stands for the centre.
    auto gone = make<VorSprite>(30, 40);
    gone->destroy();
    EXPECT_EQ(VorMath::distanceToPoint(gone, make<VorPoint>(0, 0)), 50);
}

TEST_F(VorAngleSpriteTest, AnglesBetweenCentresAndToPoints) {
    auto a = centredAt(10, 10);
    // The angle is that of the offset between centres with y pointing down: (0, 20) is a quarter
    // turn, (-10, 0) is 180 degrees and (10, -10) is -45. Radians are the default and the last
    // argument asks for degrees.
    EXPECT_DOUBLE_EQ(VorAngle::angleBetween(a, centredAt(10, 30)), kPi / 2);
    EXPECT_DOUBLE_EQ(VorAngle::angleBetween(a, centredAt(10, 30), true), 90);
    EXPECT_DOUBLE_EQ(VorAngle::angleBetween(a, centredAt(0, 10), true), 180);
    EXPECT_DOUBLE_EQ(VorAngle::angleBetween(a, centredAt(20, 0), true), -45);
    EXPECT_DOUBLE_EQ(VorAngle::angleBetweenPoint(a, make<VorPoint>(20, 20)), kPi / 4);
    auto weak = VorPoint::weak(10, 0);
    EXPECT_DOUBLE_EQ(VorAngle::angleBetweenPoint(a, weak, true), -90);
    EXPECT_FALSE(weak->_weak);
    auto weak2 = VorPoint::weak(10, 0);
    EXPECT_EQ(VorAngle::angleBetweenPoint(nullptr, weak2), 0);
    EXPECT_FALSE(weak2->_weak);
    EXPECT_EQ(VorAngle::angleBetween(a, nullptr), 0);
    EXPECT_EQ(VorAngle::angleBetweenPoint(a, nullptr), 0);
}

TEST_F(VorVelocitySpriteTest, MoveSetsVelocityOnlyWithTimeLimitsInWholeSpeeds) {
    auto source = centredAt(0, 0);
    // Acceleration and maximum velocity get distinct values so that a move that touched them would
    // be noticed.
    source->acceleration->set(1, 2);
    source->maxVelocity->set(3, 4);
    // The distance of 100 in 500 ms needs 200 per second; the speed of 60 is ignored once a time
    // is given.
    VorVelocity::moveTowardsPoint(source, make<VorPoint>(100, 0), 60, 500);
    expectPoint(source->velocity, 200, 0);
    expectPoint(source->acceleration, 1, 2);
    expectPoint(source->maxVelocity, 3, 4);
    VorVelocity::moveTowardsPoint(source, make<VorPoint>(100, 0), 60, 300);  // 333.3... cut to 333
    expectPoint(source->velocity, 333, 0);
    // Without speed or time the default speed of 60 applies, straight down here.
    VorVelocity::moveTowardsObject(source, centredAt(0, 50));
    expectPoint(source->velocity, 0, 60);
    // 50 pixels in 2 s is a speed of 25, split by the direction (-0.6, -0.8) into (-15, -20).
    VorVelocity::moveTowardsObject(source, centredAt(-30, -40), 60, 2000);  // distance 50 in 2 s
    expectPoint(source->velocity, -15, -20);

    auto weak = VorPoint::weak(0, 100);
    VorVelocity::moveTowardsPoint(source, weak, 60, 1000);
    expectPoint(source->velocity, 0, 100);  // the distance read saw the target after the angle read
    EXPECT_FALSE(weak->_weak);
}

TEST_F(VorVelocitySpriteTest, AccelerateCapsEachAxisAtItsShare) {
    auto source = centredAt(0, 0);
    // A non-zero velocity first, so that the reset done by the accelerate calls can be seen.
    source->velocity->set(7, 7);
    VorVelocity::accelerateTowardsPoint(source, make<VorPoint>(10, 10), 50, 100);
    expectPoint(source->velocity, 0, 0);
    // At 45 degrees each axis gets 0.7071 of the acceleration and of the maximum: 50 becomes 35.36
    // and 100 becomes 70.71.
    expectPoint(source->acceleration, 50 * std::cos(kPi / 4), 50 * std::sin(kPi / 4));
    EXPECT_NEAR(source->maxVelocity->x, 70.7107, 1e-4);
    EXPECT_NEAR(source->maxVelocity->y, 70.7107, 1e-4);
    VorVelocity::accelerateTowardsObject(source, centredAt(-20, 0), 10, 30);
    expectPoint(source->acceleration, -10, std::sin(kPi) * 10);
    // The direction is -x, so the acceleration is -10 while its limit is stored as +30.
    EXPECT_NEAR(source->maxVelocity->x, 30, 1e-12);
    EXPECT_GE(source->maxVelocity->y, 0);  // magnitudes, never negative
    source->velocity->set(5, 6);
    // Passing false keeps the current velocity; the same call without that argument, further down,
    // resets it to zero. The angle is in radians, so -kPi / 2 points up.
    VorVelocity::accelerateFromAngle(source, -kPi / 2, 20, 40, false);
    expectPoint(source->velocity, 5, 6);
    expectPoint(source->acceleration, 0, -20);
    expectPoint(source->maxVelocity, 0, 40);
    VorVelocity::accelerateFromAngle(source, 0, 20, 40);
    expectPoint(source->velocity, 0, 0);
}

TEST_F(VorVelocitySpriteTest, VelocityFromFacing) {
    struct Case {
        int32_t facing;
        double x, y;
    };
    const double diag = 10 * std::cos(kPi / 4);
    // Diagonals keep the full speed of 10, about 7.07 on each axis. WALL is no single direction
    // and falls back to angle 0, the same result as RIGHT.
    for (Case c : {Case{VorObject::UP, 0, -10}, Case{VorObject::UP | VorObject::LEFT, -diag, -diag},
                   Case{VorObject::RIGHT, 10, 0}, Case{VorObject::WALL, 10, 0}}) {
        auto sprite = make<VorSprite>();
        sprite->facing = c.facing;
        auto v = VorVelocity::velocityFromFacing(sprite, 10);
        EXPECT_NEAR(v->x, c.x, 1e-12) << c.facing;
        EXPECT_NEAR(v->y, c.y, 1e-12) << c.facing;
        v->put();
    }
    // A null sprite also yields a point, facing angle 0, so the caller can use it and put it back
    // without a null check.
    auto none = VorVelocity::velocityFromFacing(nullptr, 10);
    expectPoint(none, 10, 0);
    none->put();
}

// Most calls here pass if they merely return: a null or destroyed source has nothing to move, and
// a null target gives no direction. The weak points must still be given back on these early exits.
TEST_F(VorVelocitySpriteTest, MissingOrDestroyedSpritesAreLeftAlone) {
    auto source = centredAt(0, 0);
    auto gone = make<VorSprite>();
    gone->destroy();
    VorVelocity::moveTowardsObject(nullptr, source);
    VorVelocity::moveTowardsObject(gone, source);
    VorVelocity::accelerateTowardsObject(gone, source, 1, 1);
    VorVelocity::accelerateFromAngle(nullptr, 1, 1, 1);
    VorVelocity::moveTowardsObject(source, nullptr);
    VorVelocity::moveTowardsPoint(source, nullptr);
    auto weak = VorPoint::weak(1, 1);
    VorVelocity::accelerateTowardsPoint(gone, weak, 1, 1);
    EXPECT_FALSE(weak->_weak);
    auto weak2 = VorPoint::weak(1, 1);
    VorVelocity::moveTowardsPoint(nullptr, weak2);
    EXPECT_FALSE(weak2->_weak);
    // The source took part in calls with a null target, and its velocity must still be the initial
    // zero.
    expectPoint(source->velocity, 0, 0);
}

TEST_F(VorVelocitySpriteTest, ByNameCallsTakeTheDefaults) {
    auto source = centredAt(0, 0);
    Value cls(&VorVelocity::staticClassInfo());
    // Speed and time are left out, so the reflective call has to fill in the same defaults as a
    // direct call: speed 60, no time limit.
    runtime::Reflect::callMethod(cls, "moveTowardsObject", {Value(source), Value(centredAt(0, 10))});
    expectPoint(source->velocity, 0, 60);
    // The whole-number arguments must be accepted for the speed and the time: 100 pixels in 500 ms
    // is 200 again.
    runtime::Reflect::callMethod(cls, "moveTowardsPoint", {Value(source), Value(make<VorPoint>(100, 0)), Value(60), Value(500)});
    expectPoint(source->velocity, 200, 0);
    runtime::Reflect::callMethod(cls, "accelerateFromAngle", {Value(source), Value(0.0), Value(3), Value(4)});
    // The velocity was (200, 0) just before, so zero proves that the omitted reset argument
    // defaulted to true.
    expectPoint(source->velocity, 0, 0);
    expectPoint(source->acceleration, 3, 0);
    Value math(&VorMath::staticClassInfo());
    // No update has run, so the source is still centred on (0, 0) despite the velocities it was
    // given, and the distance is 5.
    EXPECT_EQ(runtime::Reflect::callMethod(math, "distanceBetween", {Value(source), Value(centredAt(3, 4))}).asInt(), 5);
    Value angle(&VorAngle::staticClassInfo());
    EXPECT_DOUBLE_EQ(
        runtime::Reflect::callMethod(angle, "angleBetween", {Value(source), Value(centredAt(0, 4)), Value(true)}).asFloat(), 90);
}

}  // namespace
