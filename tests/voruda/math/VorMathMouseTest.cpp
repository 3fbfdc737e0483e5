/*
 * Checks the helpers that aim at or measure to the mouse: distance, range, angle, rectangle hit,
 * velocity and acceleration. The fixture runs a real headless game with a scrolled camera, so the
 * mouse's screen and world positions differ and a mix-up between them shows in the numbers.
 * Distances go from the sprite's unscrolled centre to the mouse's screen position, while angles
 * start from the sprite's scrolled top-left corner. The last part clears the global mouse and
 * expects the same calls to do nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Reflect.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/math/VorAngle.h"
#include "voruda/math/VorMath.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/math/VorVelocity.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using runtime::make;
using runtime::Value;
using voruda::VorG;
using voruda::VorSprite;
using voruda::math::VorAngle;
using voruda::math::VorMath;
using voruda::math::VorRect;
using voruda::math::VorVelocity;

namespace {

// A started game whose mouse has its screen position at (40, 30) and its world position at
// (140, 80) (the default camera scrolled by (100, 50)).
struct VorMathMouseTest : testsupport::GameFixture {
    // The scroll is set and the move is sent before the frame runs, and the positions are read
    // only after it. The fatal asserts keep the test bodies from running on a wrong starting
    // state. Window (80, 60) becomes screen (40, 30), and adding the scroll gives world (140, 80).
    void SetUp() override {
        GameFixture::SetUp();
        start();
        VorG::camera->scroll->set(100, 50);
        headless->mouseMove(80, 60);
        frame(17);
        ASSERT_EQ(VorG::mouse->screenX, 40);
        ASSERT_EQ(VorG::mouse->x, 140);
    }
    // A sprite whose centre is at (x, y) (a 10 × 10 graphic, origin (5, 5)).
    runtime::Ref<VorSprite> spriteAt(double x, double y) {
        auto sprite = make<VorSprite>(x - 5, y - 5);
        sprite->makeGraphic(10, 10);
        return sprite;
    }
};

}  // namespace

TEST_F(VorMathMouseTest, DistancesAndAnglesToTheMouse) {
    const struct {
        double centreX, centreY;
        int32_t distance;
        double within;
        bool inside, insideEqual;
    } cases[] = {
        {40, 30, 0, 1, true, true},
        {43, 34, 5, 5, false, true},       // exactly 5: only with includeEqual
        {0, 0, 50, 60, true, true},        // 50
        {40.9, 30, 0, 0.5, false, false},  // 0.9 truncates to 0
    };
    // The range check compares the untruncated distance: 0.9 is reported as 0 by distanceToMouse,
    // yet is outside 0.5.
    for (const auto& c : cases) {
        auto sprite = spriteAt(c.centreX, c.centreY);
        EXPECT_EQ(VorMath::distanceToMouse(sprite), c.distance) << c.centreX;
        EXPECT_EQ(VorMath::isDistanceToMouseWithin(sprite, c.within), c.inside) << c.centreX;
        EXPECT_EQ(VorMath::isDistanceToMouseWithin(sprite, c.within, true), c.insideEqual)
            << c.centreX;
    }
    // The sprite's screen position (its top-left corner less the scroll) towards the mouse.
    auto sprite = make<VorSprite>(110, 80);  // screen (10, 30)
    // From (10, 30) to (40, 30) the step is (30, 0), so the angle is 0; below it is (0, 30), and
    // with y pointing down that is +90 degrees.
    EXPECT_DOUBLE_EQ(VorAngle::angleBetweenMouse(sprite), 0);
    auto below = make<VorSprite>(140, 50);  // screen (40, 0)
    EXPECT_DOUBLE_EQ(VorAngle::angleBetweenMouse(below, true), 90);
    EXPECT_DOUBLE_EQ(VorAngle::angleBetweenMouse(nullptr), 0);

    const struct {
        bool world;
        double x, y, w, h;
        bool inside;
    } rects[] = {{false, 30, 20, 10, 10, true},
                 {false, 41, 20, 10, 10, false},
                 {true, 130, 70, 10, 10, true},
                 {true, 30, 20, 10, 10, false}};
    // Rectangle edges count as inside: the mouse at (40, 30) is exactly the far corner of 30..40
    // by 20..30, and world (140, 80) that of 130..140 by 70..80.
    for (const auto& r : rects) {
        auto rect = VorRect::get(r.x, r.y, r.w, r.h);
        EXPECT_EQ(VorMath::mouseInVorRect(r.world, rect), r.inside) << r.x;
        rect->put();
    }
    EXPECT_TRUE(VorMath::mouseInVorRect(false, nullptr));
    Value cls(&VorMath::staticClassInfo());
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "distanceToMouse", {Value(spriteAt(43, 34))}),
              Value(5));
}

TEST_F(VorMathMouseTest, VelocitiesTowardsTheMouse) {
    VorVelocity::moveTowardsMouse(make<VorSprite>(), 60);
    auto mover = make<VorSprite>(0, 30);  // screen (-100, -20): towards (40, 30)
    VorVelocity::moveTowardsMouse(mover, 100);
    // The offset is (40 + 100, 30 + 20) = (140, 50), and both axes scale the same angle by the
    // speed.
    double a = std::atan2(50.0, 140.0);
    EXPECT_NEAR(mover->velocity->x, std::cos(a) * 100, 1e-9);
    EXPECT_NEAR(mover->velocity->y, std::sin(a) * 100, 1e-9);
    // With a time limit the speed covers the (world centre to mouse screen) distance in it.
    auto timed = spriteAt(40, 130);  // distance 100, screen position (35 - 100, 125 - 50)
    VorVelocity::moveTowardsMouse(timed, 60, 500);
    // 100 pixels in 500 ms is 200 per second, which replaces the speed of 60. Only the length is
    // compared, since the direction starts from a different point than the distance.
    EXPECT_NEAR(std::hypot(timed->velocity->x, timed->velocity->y), 200, 1e-9);
    auto accelerating = make<VorSprite>(0, 30);
    VorVelocity::accelerateTowardsMouse(accelerating, 10, 30);
    EXPECT_NEAR(accelerating->acceleration->x, std::cos(a) * 10, 1e-9);
    EXPECT_NEAR(accelerating->maxVelocity->x, std::cos(a) * 30, 1e-9);

    // Without a mouse everything is left alone, and the answers are 0 or false.
    VorG::mouse = nullptr;
    auto still = make<VorSprite>(0, 0);
    VorVelocity::moveTowardsMouse(still, 100);
    VorVelocity::accelerateTowardsMouse(still, 10, 30);
    EXPECT_EQ(still->velocity->x, 0);
    EXPECT_EQ(still->acceleration->x, 0);
    EXPECT_EQ(VorMath::distanceToMouse(still), 0);
    // A missing mouse is not treated as distance 0, which would be within 1000.
    EXPECT_FALSE(VorMath::isDistanceToMouseWithin(still, 1000, true));
    EXPECT_FALSE(VorMath::mouseInVorRect(true, VorRect::get(0, 0, 10, 10)));
    // A null rectangle still answers true here, so it takes precedence over the missing mouse.
    EXPECT_TRUE(VorMath::mouseInVorRect(true, nullptr));
    EXPECT_EQ(VorAngle::angleBetweenMouse(still), 0);
}
