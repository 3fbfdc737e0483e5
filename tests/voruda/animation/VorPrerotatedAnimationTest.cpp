/*
 * Pins how a baked step angle becomes a number of rotations, and how an angle set on the animation
 * then selects the current index among them. Setters are used both directly and by property name,
 * and a clone is checked for what it keeps and what starts afresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Error.h"
#include "runtime/Value.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/animation/VorPrerotatedAnimation.h"

using runtime::make;
using voruda::animation::VorAnimationController;
using voruda::animation::VorPrerotatedAnimation;

TEST(VorPrerotatedAnimationTest, RotationCountFromTheBakedAngle) {
    struct Case {
        double baked;
        int32_t rotations;
    };
    // The count is 360 / baked rounded to a whole number: 360 / 22.5 is 16, and 360 / 720 is 0.5,
    // which still has to give 1.
    for (Case c : {Case{22.5, 16}, Case{360.0 / 7, 7}, Case{360, 1}, Case{720, 1}, Case{1, 360}}) {
        auto p = make<VorPrerotatedAnimation>(nullptr, c.baked);
        EXPECT_EQ(p->rotations, c.rotations) << c.baked;
        EXPECT_EQ(p->name, std::optional<std::string>(VorPrerotatedAnimation::PREROTATED));
        EXPECT_EQ(p->curIndex, 0);
    }
    EXPECT_EQ(VorPrerotatedAnimation::PREROTATED, "prerotated_animation");
}

TEST(VorPrerotatedAnimationTest, BadBakedAnglesRejected) {
    const double inf = std::numeric_limits<double>::infinity();
    // 360 / 720.5 is just under 0.5 and would round to 0 rotations; a negative angle would give a
    // negative count.
    for (double baked : {0.0, -22.5, 720.5, inf, -inf, std::nan("")})
        EXPECT_THROW(make<VorPrerotatedAnimation>(nullptr, baked), runtime::Error) << baked;
}

TEST(VorPrerotatedAnimationTest, AngleTable) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double angle;
        int32_t rotation;
    };
    // Whole degrees first, then the nearest rotation, wrapped.
    const Case cases[] = {{0, 0},    {11.9, 0}, {12, 1},   {45.7, 2},  {350, 0},
                          {-10, 0},  {-30, 15}, {-0.5, 0}, {720.5, 0}, {370, 0},
                          {67.5, 3}, {-370, 0}, {inf, 0},  {-inf, 0},  {std::nan(""), 0}};
    // With a step of 22.5, 11.9 drops to 11 and 11 / 22.5 = 0.49 picks 0, while 12 gives 0.53 and
    // picks 1. 350 gives 15.56, so 16, which wraps to 0.
    for (Case c : cases) {
        auto p = make<VorPrerotatedAnimation>(nullptr, 22.5);
        // Start away from 0, so that the rows expecting 0 prove the index was written.
        p->set_curIndex(7);
        double back = p->set_angle(c.angle);
        EXPECT_EQ(p->curIndex, c.rotation) << c.angle;
        // Read back exactly as given, NaN included.
        EXPECT_TRUE(std::isnan(c.angle) ? std::isnan(p->angle) && std::isnan(back)
                                        : p->angle == c.angle && back == c.angle)
            << c.angle;
    }
}

TEST(VorPrerotatedAnimationTest, AngleAndCurIndexByNameAndClone) {
    auto parent = make<VorAnimationController>(nullptr);
    auto p = make<VorPrerotatedAnimation>(parent, 22.5);
    p->setProperty("angle", runtime::Value(-10.0));
    EXPECT_EQ(p->getProperty("angle").asFloat(), -10.0);
    EXPECT_EQ(p->curIndex, 0);
    p->setProperty("angle", runtime::Value(70.0));
    EXPECT_EQ(p->curIndex, 3);
    p->setProperty("curIndex", runtime::Value(5));
    EXPECT_EQ(p->curIndex, 5);

    auto other = make<VorAnimationController>(nullptr);
    auto c = std::dynamic_pointer_cast<VorPrerotatedAnimation>(p->clone(other));
    ASSERT_TRUE(c);
    // The clone keeps the baked angle but not the source's angle of 70 or index of 5, and its
    // parent is the one passed to clone.
    EXPECT_EQ(c->baked, 22.5);
    EXPECT_EQ(c->angle, 0);
    EXPECT_EQ(c->curIndex, 0);
    EXPECT_EQ(c->get_parent(), other);
}
