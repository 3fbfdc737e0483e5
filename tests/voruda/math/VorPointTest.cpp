/*
 * Checks points and their pool: who gives a point back and when, how coordinates are rounded,
 * measured and rotated, and how often a callback point notifies. The pool is shared by the whole
 * process, so tests put back what they take, and the order of put and get decides which object
 * comes next. Points built with make stay outside that cycle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Function.h"
#include "voruda/math/VorCallbackPoint.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

using namespace voruda::math;
using runtime::Ref;

TEST(VorPointTest, PoolProtocol) {
    auto p = VorPoint::get(1, 2);
    p->put();
    // The second put must be ignored; stored twice, the same point would be handed to two owners.
    p->put();
    EXPECT_TRUE(p->_inPool);
    auto again = VorPoint::get(3, 4);
    EXPECT_EQ(again, p);
    EXPECT_FALSE(again->_inPool);
    auto other = VorPoint::get();
    EXPECT_NE(other, p);  // stored once
    // On a point that is not weak, putWeak does nothing, so the owner keeps it.
    p->putWeak();
    EXPECT_FALSE(p->_inPool);
    auto w = VorPoint::weak(1, 1);
    w->putWeak();
    EXPECT_TRUE(w->_inPool);
    EXPECT_FALSE(w->_weak);
    p->put();
    other->put();
}

TEST(VorPointTest, APointHoldsItsCoordinatesFlagsAndObjectHeaderOnly) {
    // Any flag has to fit into the padding of the bases; a further field that does not would fail
    // this bound.
    EXPECT_LE(sizeof(VorPoint), sizeof(runtime::Object) + sizeof(voruda::util::IVorPooled) + 2 * sizeof(double));
    EXPECT_LE(sizeof(VorRect), sizeof(runtime::Object) + sizeof(voruda::util::IVorPooled) + 4 * sizeof(double));
}

TEST(VorPointTest, WeakArgumentsAreConsumedExceptWhereNot) {
    auto p = VorPoint::get(1, 1);
    auto w = VorPoint::weak(2, 3);
    p->addPoint(w);
    EXPECT_TRUE(w->_inPool);
    EXPECT_EQ(p->x, 3);
    EXPECT_EQ(p->y, 4);
    auto kept = VorPoint::get(1, 1);
    p->addPoint(kept);
    EXPECT_FALSE(kept->_inPool);
    auto rect = VorRect::weak(0, 0, 10, 10);
    // inRect only reads a weak rectangle, unlike addPoint, so the caller still has to put it back.
    EXPECT_TRUE(p->inRect(rect));
    EXPECT_FALSE(rect->_inPool);
    auto target = VorPoint::weak();
    // A weak target is the result here, so it must not be given back to the pool.
    EXPECT_EQ(p->copyTo(target), target);
    EXPECT_FALSE(target->_inPool);
    auto fresh = p->copyTo();
    EXPECT_EQ(fresh->x, 4);
    // w is left out because addPoint already gave it back.
    for (auto& q : {p, kept, target, fresh}) q->put();
    rect->put();
}

TEST(VorPointTest, RoundingAngleRotationAndEquality) {
    auto p = runtime::make<VorPoint>(2.5, -2.5);
    p->round();
    // Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
    EXPECT_EQ(p->x, 3);
    EXPECT_EQ(p->y, -2);
    p->set(-0.5, 0.5)->floor();
    EXPECT_EQ(p->x, -1);
    EXPECT_EQ(p->y, 0);
    p->set(-0.5, 0.5)->ceil();
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 1);
    p->set(NAN, 3e10)->floor();
    // Flooring goes through an int32, and NaN comes out as its lowest value.
    EXPECT_EQ(p->x, -2147483648.0);

    struct Angle {
        double x, y, expected;
    };
    auto origin = runtime::make<VorPoint>();
    // Zero points up and angles grow clockwise. The method approximates between the main
    // directions: for (1, -2) the true angle is about 26.57, but 30 is expected.
    for (Angle a : {Angle{0, -1, 0}, Angle{1, 0, 90}, Angle{0, 1, 180}, Angle{-1, 0, -90}, Angle{0, 0, 0},
                    Angle{1, -2, 30}})
        EXPECT_NEAR(origin->angleBetween(runtime::make<VorPoint>(a.x, a.y)), a.expected, 1e-9) << a.x << "," << a.y;

    p->set(1, 0)->rotate(runtime::make<VorPoint>(), 90);
    EXPECT_NEAR(p->x, -0.00000000036, 1e-11);
    EXPECT_NEAR(p->y, 1, 1e-9);
    p->set(1, 0)->rotate(runtime::make<VorPoint>(), 45);
    // The rotation uses approximate sine and cosine; the exact value would be 0.70711.
    EXPECT_NEAR(p->x, 0.70781, 1e-5);
    EXPECT_NEAR(p->y, 0.70781, 1e-5);

    p->set(0, 0);
    EXPECT_TRUE(p->equals(runtime::make<VorPoint>(0.00000005, 0)));
    EXPECT_FALSE(p->equals(runtime::make<VorPoint>(0.0000002, 0)));
}

TEST(VorPointTest, TextAndPropertySemanticsByName) {
    auto p = runtime::make<VorPoint>(1.23456, 2);
    EXPECT_EQ(p->toString(), "(x: 1.235 | y: 2)");
    int calls = 0;
    auto cb = runtime::make<VorCallbackPoint>([&](VorPoint&) { ++calls; });
    // setProperty goes through the setter and notifies, whereas setField writes the stored value
    // directly and stays silent.
    cb->setProperty("x", runtime::Value(5.0));
    EXPECT_EQ(calls, 1);
    cb->setField("y", runtime::Value(6.0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cb->y, 6);
}

TEST(VorCallbackPointTest, CallbackCounts) {
    int calls = 0;
    double xSeen = 0, ySeen = 0;
    auto cb = runtime::make<VorCallbackPoint>([&](VorPoint& p) {
        if (++calls == 1) {
            xSeen = p.x;
            ySeen = p.y;
        }
    });
    EXPECT_EQ(calls, 0);
    cb->set(3, 4);
    // One call for x, one for y and one for the set as a whole. The first comes before y is
    // written, so a callback can see a half-updated point, here (3, 0).
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(xSeen, 3);
    EXPECT_EQ(ySeen, 0);
    calls = 0;
    cb->add(1, 1);
    EXPECT_EQ(calls, 2);
    calls = 0;
    cb->transform(platform::geom::Matrix());
    EXPECT_EQ(calls, 3);
    cb->put();
    // Putting a callback point must not store it, or the pool would hand it out as a plain point.
    EXPECT_FALSE(cb->_inPool);
    cb->destroy();
    calls = 0;
    cb->set(1, 1);
    // Destroying drops the callbacks, so later changes notify nobody.
    EXPECT_EQ(calls, 0);
}
