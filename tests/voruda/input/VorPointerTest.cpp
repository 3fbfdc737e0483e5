/*
 * Checks how a pointer turns one global position into screen and world positions, what it counts
 * as overlapping, and what a swipe measures. The position tests set a camera's offset, zoom and
 * scroll, give the pointer a global position and compare the results with worked numbers.
 * Truncation matters there: the pointer's own fields hold whole numbers, while getWorldPosition
 * keeps the fraction. The overlap test sets the pointer's world position by hand and so needs no
 * camera arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/GameFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/input/VorPointer.h"
#include "voruda/input/VorSwipe.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using runtime::make;
using voruda::VorCamera;
using voruda::VorG;
using voruda::input::VorPointer;
using voruda::math::VorPoint;

namespace {

struct VorPointerTest : testsupport::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        start();
    }
};

}  // namespace

TEST_F(VorPointerTest, PositionsThroughTheDefaultCamera) {
    const struct {
        int32_t camX, camWidth;
        double madeZoom, zoom, scrollX, scrollY;
        int32_t globalX, globalY;
        int32_t screenX, screenY, worldX, worldY;
    } cases[] = {
        {0, 480, 1, 1, 0, 0, 10, 20, 10, 20, 10, 20},
        {0, 480, 1, 1, 100, 50, 10, 20, 10, 20, 110, 70},
        // ((2 - 1) × 240 + 0) / 2 = 120; height 270: 135 / 2 = 67.5.
        {0, 480, 1, 2, 0, 0, 0, 0, 120, 67, 120, 67},
        // (0 - 1) / 2 = -0.5 truncates to 0, the world position -0.5 + 0 too.
        {1, 480, 2, 2, 0, 0, 0, 1, 0, 0, 0, 0},
        // Negative positions truncate toward zero: (-3 - 0) / 2 = -1.5 → -1; world -1.5 - 2 → -3.
        {0, 480, 2, 2, -2, 0, -3, 0, -1, 0, -3, 0},
    };
    // On screen a position is ((zoom - madeZoom) × size × 0.5 + (global - camera offset)) / zoom,
    // and the world position adds the scroll. In the second row zoom 1 and scroll 100 leave global
    // 10 at 10 on screen and give 110 in the world.
    for (const auto& c : cases) {
        auto camera = make<VorCamera>(c.camX, 0, c.camWidth, 270, c.madeZoom);
        VorG::cameras->reset(camera);
        camera->set_zoom(c.zoom);
        camera->scroll->set(c.scrollX, c.scrollY);
        auto pointer = make<VorPointer>();
        pointer->_globalScreenX = c.globalX;
        pointer->_globalScreenY = c.globalY;
        pointer->updatePositions();
        EXPECT_EQ(pointer->screenX, c.screenX) << c.globalX << " zoom " << c.zoom;
        EXPECT_EQ(pointer->screenY, c.screenY) << c.globalX << " zoom " << c.zoom;
        EXPECT_EQ(pointer->x, c.worldX) << c.globalX << " zoom " << c.zoom;
        EXPECT_EQ(pointer->y, c.worldY) << c.globalX << " zoom " << c.zoom;
        auto world = pointer->getWorldPosition();
        auto expectedX =
            c.scrollX + ((c.zoom - c.madeZoom) * c.camWidth * 0.5 + (c.globalX - c.camX)) / c.zoom;
        // The point is not truncated: in the last row it holds -1.5 - 2 = -3.5, where the
        // pointer's x is -3.
        EXPECT_DOUBLE_EQ(world->x, expectedX);
        world->put();
    }
}

TEST_F(VorPointerTest, PositionsForAnotherCameraAndIntoAGivenPoint) {
    auto other = make<VorCamera>(100, 50, 200, 100, 1);
    other->scroll->set(5, 5);
    auto pointer = make<VorPointer>();
    pointer->setGlobalScreenPositionUnsafe(250, 130);  // / scale 2: (125, 65)
    EXPECT_EQ(pointer->_globalScreenX, 125);
    EXPECT_EQ(pointer->_globalScreenY, 65);
    auto given = make<VorPoint>();
    EXPECT_EQ(pointer->getScreenPosition(other, given), given);
    // Both zooms are 1, so only the offset counts: 125 - 100 = 25 and 65 - 50 = 15. The world
    // position then adds the scroll of 5.
    EXPECT_EQ(given->x, 25);
    EXPECT_EQ(given->y, 15);
    pointer->getWorldPosition(other, given);
    EXPECT_EQ(given->x, 30);
    EXPECT_EQ(given->y, 20);
    // No updatePositions call is needed here: setting the global position has already refreshed
    // the world position.
    auto position = pointer->getPosition();
    EXPECT_EQ(position->x, 125);
    position->put();
    EXPECT_EQ(pointer->toString(), "(x: 125 | y: 65)");
}

TEST_F(VorPointerTest, OverlapsObjectsAndGroupsMemberByMember) {
    auto camera = make<VorCamera>(0, 0, 480, 270, 1);
    VorG::cameras->reset(camera);
    auto pointer = make<VorPointer>();
    pointer->x = 15;
    pointer->y = 15;
    auto hit = make<voruda::VorObject>(10, 10, 20, 20);
    auto miss = make<voruda::VorObject>(100, 10, 20, 20);
    EXPECT_TRUE(pointer->overlaps(hit));
    EXPECT_FALSE(pointer->overlaps(miss));
    EXPECT_FALSE(pointer->overlaps(nullptr));
    EXPECT_FALSE(pointer->overlaps(make<voruda::VorBasic>()));

    // Null and non-existing members are passed over; dead ones that exist are tested.
    auto group = make<voruda::group::VorTypedGroup>();
    auto gone = make<voruda::VorObject>(10, 10, 20, 20);
    gone->set_exists(false);
    group->add(gone);
    group->add(miss);
    group->members->push_back(nullptr);
    // The null goes straight into the members, so the length is set by hand to count its slot
    // beside the non-existing object and the miss.
    group->length = 3;
    EXPECT_FALSE(pointer->overlaps(group));
    auto dead = make<voruda::VorObject>(10, 10, 20, 20);
    dead->alive = false;
    group->add(dead);
    EXPECT_TRUE(pointer->overlaps(group));

    auto outer = make<voruda::group::VorTypedGroup>();
    auto inner = make<voruda::group::VorTypedGroup>();
    outer->add(miss);
    outer->add(inner);
    // The search goes down into nested groups: an empty inner group hits nothing, and adding to it
    // alone changes the outer group's answer.
    EXPECT_FALSE(pointer->overlaps(outer));
    inner->add(hit);
    EXPECT_TRUE(pointer->overlaps(outer));
}

TEST_F(VorPointerTest, SwipeMeasuresFromStartToEnd) {
    game->ticks = 2500;
    auto start = VorPoint::get(0, 0);
    auto end = VorPoint::get(30, 40);
    auto swipe = make<voruda::input::VorSwipe>(-3, start, end, 1000.0);
    EXPECT_EQ(swipe->startPosition, start);
    // An offset of 30 by 40 gives sqrt(900 + 1600) = 50, and the duration is (2500 - 1000) / 1000
    // = 1.5, ticks turned into seconds.
    EXPECT_DOUBLE_EQ(swipe->get_distance(), 50);
    EXPECT_DOUBLE_EQ(swipe->get_duration(), 1.5);
    EXPECT_DOUBLE_EQ(swipe->get_angle(), start->angleBetween(end));
    EXPECT_EQ(swipe->ID, -3);
}
