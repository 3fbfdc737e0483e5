/*
 * Checks that an angle tween keeps its own unwrapped angle while the sprite gets the remainder by
 * 360.
 */
#include <gtest/gtest.h>

#include "tests/support/TweenFixture.h"
#include "voruda/tweens/misc/AngleTween.h"

using testsupport::LoggingSprite;
using voruda::tweens::VorTween;

namespace {

using AngleTweenTest = testsupport::TweenFixture;

}  // namespace

TEST_F(AngleTweenTest, SpriteAngleIsTheRemainderWithTheSignOfTheAngle) {
    struct Row {
        double from, to, at, own, sprite;
    };
    // From 350 to 370, a quarter of the way is 350 + 0.25 * 20 = 355 for both. At the end 370
    // leaves 10 for the sprite, and -370 leaves -10, not 350.
    const Row rows[] = {
        {350, 370, 0.0, 350, 350},
        {350, 370, 0.25, 355, 355},
        {350, 370, 1.0, 370, 10},
        {-350, -370, 1.0, -370, -10},
        {720, 0, 0.0, 720, 0},
    };
    for (const Row& r : rows) {
        auto sprite = runtime::make<LoggingSprite>();
        auto t = VorTween::angle(sprite, r.from, r.to, 1);
        EXPECT_EQ(sprite->log, "r");  // set to the start at once
        if (r.at > 0) step(r.at);
        EXPECT_EQ(t->angle, r.own) << r.from << " at " << r.at;
        EXPECT_EQ(sprite->angle, r.sprite) << r.from << " at " << r.at;
        manager->clear();
    }
}
