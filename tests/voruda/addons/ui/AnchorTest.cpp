/*
 * Checks how an anchor places one object against another and how anchors are flipped, copied,
 * destroyed and reached by name. Each axis has its own point with an offset, a side of the
 * destination and a flush edge of the thing, and the two axes are worked out independently.
 * Flipping or cloning yields anchors with separate points unless a store is passed in, so the
 * tests check the source again after the result. Destroying drops the points, and later calls on
 * that anchor do nothing or return null.
 */
#include "voruda/addons/ui/Anchor.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/support/CameraFixture.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/VorUIGroup.h"

using runtime::make;
using runtime::Ref;
using voruda::VorObject;
using voruda::addons::ui::Anchor;
using voruda::addons::ui::VorUIGroup;

namespace {

class AnchorTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::startCameraGame(1, 1, true); }
    void TearDown() override { testsupport::endCameraGame(); }

    // The points are asserted first because the lines below dereference them. A failed assert
    // leaves this helper only; the calling test goes on.
    static void expectAnchor(const Anchor& a, double xOffset, double yOffset, const char* xSide, const char* ySide,
                             const char* xFlush, const char* yFlush) {
        ASSERT_TRUE(a.x && a.y);
        EXPECT_EQ(a.x->offset, xOffset);
        EXPECT_EQ(a.y->offset, yOffset);
        EXPECT_EQ(a.x->side, xSide);
        EXPECT_EQ(a.y->side, ySide);
        EXPECT_EQ(a.x->flush, xFlush);
        EXPECT_EQ(a.y->flush, yFlush);
    }
};

// On each axis the result is the destination's side, minus the part of the thing given by flush,
// plus the offset. For center and center that is 100 + 15 - 25 = 90 and 40 + 5 - 10 = 35; for
// right and right with offset 1 it is 130 - 50 + 1 = 81.
TEST_F(AnchorTest, PlacesTheThingAgainstTheDestination) {
    struct Case {
        double xOffset, yOffset;
        const char *xSide, *ySide, *xFlush, *yFlush;
        double x, y;
    };
    // Destination (100, 40) 30 × 10; the thing is 50 × 20.
    const Case cases[] = {
        {0, 0, "right", "top", "left", "top", 130, 40},  // the tooltip's default
        {0, 0, "center", "center", "center", "center", 90, 35},
        {4, -2, "center", "center", "center", "center", 94, 33},
        {0, 0, "left", "bottom", "right", "bottom", 50, 30},
        {1, 1, "right", "bottom", "right", "top", 81, 51},
        // Words outside the vocabulary act as left and top, and flush nothing.
        {0, 0, "middle", "Bottom", "Right", "weird", 100, 40},
        {0, 0, "unknown", "unknown", "unknown", "unknown", 100, 40},
    };
    auto destination = make<VorObject>(100, 40, 30, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xSide) + "/" + c.ySide + " " + c.xFlush + "/" + c.yFlush);
        // A new thing at (0, 0) for every row keeps one placement from hiding a mistake in the
        // next.
        auto thing = make<VorObject>(0, 0, 50, 20);
        make<Anchor>(c.xOffset, c.yOffset, c.xSide, c.ySide, c.xFlush, c.yFlush)->anchorThing(thing, destination);
        EXPECT_EQ(thing->x, c.x);
        EXPECT_EQ(thing->y, c.y);
    }
}

TEST_F(AnchorTest, AGroupMovesItsMembersAlong) {
    auto group = make<VorUIGroup>();
    auto member = make<voruda::VorSprite>(5, 5);
    member->makeGraphic(10, 10);
    group->add(member);
    auto destination = make<VorObject>(100, 40, 30, 10);
    // The group moves from (0, 0) to (130, 40), and the member keeps its distance of 5 on both
    // axes, ending at (135, 45).
    make<Anchor>(0, 0, "right", "top", "left", "top")->anchorThing(group, destination);
    EXPECT_EQ(group->x, 130);
    EXPECT_EQ(member->x, 135);
    EXPECT_EQ(member->y, 45);
    group->destroy();
}

// On a chosen axis the offset changes sign and both side and flush swap, left with right and top
// with bottom. Center has no opposite and stays, though its offset is still negated, as the 3 that
// becomes -3 shows.
TEST_F(AnchorTest, FlippingMirrorsTheChosenAxes) {
    auto a = make<Anchor>(10, 5, "right", "top", "left", "top");
    auto flipped = a->getFlipped(true, false);
    ASSERT_NE(flipped, a);
    expectAnchor(*flipped, -10, 5, "left", "top", "right", "top");
    expectAnchor(*a, 10, 5, "right", "top", "left", "top");

    auto c = make<Anchor>(3, 7, "center", "bottom", "right", "center");
    expectAnchor(*c->getFlipped(true, true), -3, -7, "center", "top", "left", "center");
    // Flipping neither axis gives a plain copy with the same values.
    expectAnchor(*c->getFlipped(false, false), 3, 7, "center", "bottom", "right", "center");

    // Into itself: everything is computed before anything is written.
    EXPECT_EQ(c->getFlipped(true, true, c), c);
    expectAnchor(*c, -3, -7, "center", "top", "left", "center");
    // Into another anchor, which keeps its own points.
    auto store = make<Anchor>(0, 0, "", "", "", "");
    // Remembered so that the check below can tell a point that was written to from one that was
    // replaced.
    auto storeX = store->x;
    EXPECT_EQ(a->getFlipped(false, true, store), store);
    EXPECT_EQ(store->x, storeX);
    expectAnchor(*store, 10, -5, "right", "bottom", "left", "bottom");

    EXPECT_EQ(a->flipAnchorSide("center"), "center");
    // Matching is exact, so a capitalised word is not a known side and comes back unchanged.
    EXPECT_EQ(a->flipAnchorSide("Left"), "Left");
    EXPECT_EQ(a->flipAnchorSide("bottom"), "top");
}

TEST_F(AnchorTest, CloneIsIndependentAndADestroyedAnchorDoesNothing) {
    auto a = make<Anchor>(1, 2, "left", "top", "right", "bottom");
    auto copy = a->clone();
    // Changes one point per axis, because a clone that shared either of them with the original
    // would show up here.
    copy->x->offset = 50;
    copy->y->side = "center";
    expectAnchor(*a, 1, 2, "left", "top", "right", "bottom");

    a->destroy();
    EXPECT_FALSE(a->x);
    auto thing = make<VorObject>(3, 4, 5, 5);
    // The anchor has lost its points, so the thing must stay where it was instead of the call
    // failing.
    a->anchorThing(thing, make<VorObject>(100, 100, 10, 10));
    EXPECT_EQ(thing->x, 3);
    EXPECT_EQ(a->clone(), nullptr);
    EXPECT_EQ(a->getFlipped(true, true), nullptr);
    a->destroy();
    // A missing thing or destination is accepted and ignored; the test passes if neither call
    // crashes.
    copy->anchorThing(nullptr, thing);
    copy->anchorThing(thing, nullptr);
}

TEST_F(AnchorTest, ReachedByName) {
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    runtime::Value cls(&Anchor::staticClassInfo());
    EXPECT_EQ(runtime::Reflect::field(cls, "UNKNOWN").asString(), "unknown");
    // The arguments come in constructor order: both offsets, then the sides, then the flush edges.
    auto object = runtime::ClassRegistry::require("voruda.addons.ui.Anchor").create({1, 2, "right", "top", "left", "top"});
    runtime::Value v(object);
    auto x = runtime::Reflect::field(v, "x");
    EXPECT_EQ(runtime::Reflect::field(x, "side").asString(), "right");
    // The point read by name is the anchor's own and not a copy: the 9 written here comes back as
    // -9 from the flip.
    runtime::Reflect::setField(x, "offset", 9);
    auto flipped = runtime::Reflect::callMethod(v, "getFlipped", {true, false});
    EXPECT_EQ(runtime::Reflect::field(runtime::Reflect::field(flipped, "x"), "offset").asFloat(), -9);
    EXPECT_EQ(runtime::Reflect::callMethod(v, "flipAnchorSide", {"top"}).asString(), "bottom");
    runtime::ClassRegistry::reset();
}

}  // namespace
