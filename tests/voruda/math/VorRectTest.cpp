/*
 * Pins down the rectangle's geometry, its rounding and text, its access by name, and how pooled
 * rectangles are handed back. The cases build rectangles through `rect` and compare the four
 * fields with `expectRect`, which uses exact equality, so inputs must give results free of
 * rounding error. Unions, edge setters and rounding change the rectangle in place, so a case that
 * goes on with the same object starts again from `set`.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

using namespace voruda::math;
using runtime::Ref;

namespace {

Ref<VorRect> rect(double x, double y, double w, double h) { return runtime::make<VorRect>(x, y, w, h); }
Ref<VorPoint> point(double x, double y) { return runtime::make<VorPoint>(x, y); }

void expectRect(const Ref<VorRect>& r, double x, double y, double w, double h) {
    EXPECT_EQ(r->x, x);
    EXPECT_EQ(r->y, y);
    EXPECT_EQ(r->width, w);
    EXPECT_EQ(r->height, h);
}

}  // namespace

TEST(VorRectTest, OverlapContainmentAndIntersection) {
    auto r = rect(0, 0, 10, 10);
    EXPECT_TRUE(r->overlaps(rect(9.5, 0, 10, 10)));
    // Overlap needs shared area: a left edge at 10 merely touches the right edge at 10, while 9.5
    // leaves a strip half a unit wide. `containsPoint` does count the edges, so (10, 10) is
    // inside.
    EXPECT_FALSE(r->overlaps(rect(10, 0, 10, 10)));
    EXPECT_FALSE(r->overlaps(rect(10, 10, 5, 5)));
    EXPECT_FALSE(r->overlaps(rect(NAN, 0, 5, 5)));
    EXPECT_TRUE(r->containsPoint(point(0, 0)));
    EXPECT_TRUE(r->containsPoint(point(10, 10)));
    EXPECT_FALSE(r->containsPoint(point(10.001, 5)));
    auto i = r->intersection(rect(5, 5, 10, 10));
    expectRect(i, 5, 5, 5, 5);
    auto kept = rect(1, 2, 3, 4);
    // With no shared area the given target comes back with its old values instead of being
    // emptied.
    EXPECT_EQ(r->intersection(rect(10, 0, 5, 5), kept), kept);
    expectRect(kept, 1, 2, 3, 4);
    i->put();
}

TEST(VorRectTest, UnionsAndEdges) {
    expectRect(Ref<VorRect>(rect(0, 0, 1, 1))->union_(rect(5, 5, 1, 1))->selfAs<VorRect>(), 0, 0, 6, 6);
    auto r = rect(0, 0, 0, 0);
    r->fromTwoPoints(point(5, 1), point(2, 7));
    expectRect(r, 2, 1, 3, 6);
    r->set(0, 0, 1, 1)->unionWithPoint(point(-2, 3));
    expectRect(r, -2, 0, 3, 3);
    r->set(0, 0, 1, 1)->union_(rect(NAN, 0, 1, 1));
    EXPECT_TRUE(std::isnan(r->x));
    // The opposite edge stays put: moving left to 4 with the right edge at 10 leaves a width of 6.
    r->set(0, 0, 10, 10)->set_left(4);
    expectRect(r, 4, 0, 6, 10);
    r->set(0, 0, 10, 10)->set_right(4);
    expectRect(r, 0, 0, 4, 10);
    r->set(0, 0, 10, 10)->set_top(-2);
    expectRect(r, 0, -2, 10, 12);
    EXPECT_TRUE(rect(0, 0, 0, 5)->get_isEmpty());
    EXPECT_FALSE(rect(0, 0, -1, 5)->get_isEmpty());
}

TEST(VorRectTest, RoundingEqualityAndText) {
    auto r = rect(0.5, -0.5, 2.5, 2.49);
    r->round();
    // Halves go up, not away from zero: 0.5 gives 1 and -0.5 gives 0.
    expectRect(r, 1, 0, 3, 2);
    r->set(0.5, -0.5, 2.5, 2.49)->floor();
    expectRect(r, 0, -1, 2, 2);
    r->set(0, 0, 1, 1);
    EXPECT_TRUE(r->equals(rect(0.00000005, 0, 1, 1)));
    EXPECT_FALSE(r->equals(rect(NAN, 0, 1, 1)));
    EXPECT_EQ(r->toString(), "(x: 0 | y: 0 | w: 1 | h: 1)");
}

TEST(VorRectTest, WeakArgumentsAndCopyTo) {
    auto r = rect(1, 2, 3, 4);
    auto weakTarget = VorRect::weak();
    EXPECT_EQ(r->copyTo(weakTarget), weakTarget);
    expectRect(weakTarget, 1, 2, 3, 4);
    // The target stays with the caller, so the next get cannot hand it to someone else.
    EXPECT_FALSE(weakTarget->_inPool);
    auto w = VorRect::weak(50, 50, 1, 1);
    // `overlaps` hands its weak argument back to the pool once it has used it.
    EXPECT_FALSE(r->overlaps(w));
    EXPECT_TRUE(w->_inPool);
    weakTarget->put();
    // A second put must not pool the object twice, or the two gets below could return the same
    // rectangle.
    weakTarget->put();
    // No target: null, and this rectangle keeps its values.
    EXPECT_EQ(r->copyTo(nullptr), nullptr);
    EXPECT_TRUE(r->callMethod("copyTo", {runtime::Value()}).isNull());
    expectRect(r, 1, 2, 3, 4);
    auto a = VorRect::get();
    auto b = VorRect::get();
    EXPECT_NE(a, b);
    a->put();
    b->put();
}

TEST(VorRectTest, PropertiesByName) {
    auto r = rect(0, 0, 10, 10);
    r->setProperty("left", runtime::Value(4.0));
    expectRect(r, 4, 0, 6, 10);
    EXPECT_EQ(r->getProperty("right").asFloat(), 10);
    EXPECT_EQ(r->callMethod("union", {runtime::Value(rect(0, 0, 1, 1))}).as<VorRect>(), r);
}
