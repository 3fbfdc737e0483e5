/*
 * Covers what a VorObject does apart from collision response: construction, motion, overlap
 * queries, screen position, life cycle, access by name and geometry watching. Many tests walk a
 * table whose values sit on edges where a strict comparison changes its answer. Subclasses defined
 * here log the virtual setters, so the order in which the engine writes is checked along with the
 * result. Game size, world bounds and default camera are statics shared between objects, and the
 * tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Reflect.h"
#include "runtime/Value.h"
#include "voruda/IVorGeometryWatcher.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/math/VorCallbackPoint.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorCamera;
using voruda::VorG;
using voruda::VorObject;
using voruda::group::VorTypedGroup;
using voruda::math::VorPoint;
using voruda::math::VorRect;
using voruda::util::VorAxes;

namespace {

class VorObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        VorG::initStatics();
        VorObject::initStatics();
    }
};

// Logs every write that reaches the virtual setters and initVars; reports a doubled width.
struct Recorder : VorObject {
    // The comma operator writes the log entry before the base setter runs, so entries stand in the
    // order in which setters were entered, even where one calls another.
    double set_x(double v) override { return log += "x", VorObject::set_x(v); }
    double set_y(double v) override { return log += "y", VorObject::set_y(v); }
    double set_width(double v) override { return log += "w", VorObject::set_width(v); }
    double set_height(double v) override { return log += "h", VorObject::set_height(v); }
    double set_angle(double v) override { return log += "a", VorObject::set_angle(v); }
    bool set_solid(bool v) override { return log += "s", VorObject::set_solid(v); }
    void initVars() override {
        log += "i";
        VorObject::initVars();
    }
    // Reporting twice the stored width lets a result tell whether the engine asked the getter or
    // read the field.
    double get_width() const override { return width * 2; }
    std::string log;
};

// A subclass whose initVars skips the base's keeps the field's own initial value.
struct OwnInit : VorObject {
    void initVars() override {}
};

}  // namespace

TEST_F(VorObjectTest, NewObjectDefaults) {
    auto o = make<VorObject>();
    EXPECT_EQ(o->x, 0);
    EXPECT_EQ(o->height, 0);
    EXPECT_EQ(o->vorudaType, 1);
    EXPECT_EQ(o->allowCollisions, VorObject::ANY);
    EXPECT_TRUE(o->get_solid());
    EXPECT_EQ(o->mass, 1);
    EXPECT_EQ(o->elasticity, 0);
    EXPECT_EQ(o->health, 1);
    EXPECT_EQ(o->maxVelocity->x, 10000);
    EXPECT_EQ(o->maxVelocity->y, 10000);
    EXPECT_EQ(o->maxAngular, 10000);
    EXPECT_EQ(o->scrollFactor->x, 1);
    EXPECT_EQ(o->scrollFactor->y, 1);
    EXPECT_FALSE(o->pixelPerfectPosition);
    EXPECT_FALSE(o->pixelPerfectRender.has_value());
    EXPECT_TRUE(o->collisonXDrag);
    EXPECT_TRUE(o->moves);
    EXPECT_FALSE(o->immovable);
    EXPECT_EQ(o->touching, VorObject::NONE);
    ASSERT_TRUE(o->_point && o->_rect && o->velocity && o->acceleration && o->drag);
    EXPECT_NE(o->velocity, o->acceleration);
}

TEST_F(VorObjectTest, ConstructionRunsSettersThenInitVars) {
    // C++ would not pass a virtual call made inside VorObject's own constructor on to Recorder, so
    // this log shows that position and size are set on the finished object, with initVars last.
    auto r = make<Recorder>(3, 4, 5, 6);
    EXPECT_EQ(r->log, "xywhi");
    EXPECT_EQ(r->last->x, 3);
    EXPECT_EQ(r->last->y, 4);
    EXPECT_EQ(r->get_height(), 6);

    // initVars copies the static default into a new object. OwnInit leaves that out, so it keeps
    // the field's own true although the default is false again by then.
    VorObject::defaultPixelPerfectPosition = true;
    EXPECT_TRUE(make<VorObject>()->pixelPerfectPosition);
    VorObject::defaultPixelPerfectPosition = false;
    EXPECT_TRUE(make<OwnInit>()->pixelPerfectPosition);
}

namespace {

enum class Quantity { X, Y, Angle };

// endVelocity and moved are totals after all steps. Positive drag pulls a velocity toward zero
// without crossing it and is left out under acceleration, and a max of 0 means no limit. In the
// first drag row 10 loses 100 * 0.05 = 5; in the next it would lose 50 and stops at 0.
struct MotionCase {
    const char* name;
    double velocity, acceleration, drag, max, elapsed;
    int steps;
    double endVelocity, moved;
};

// Each case runs on both linear axes and on the rotation, whose fields follow the same rule.
const MotionCase kMotion[] = {
    {"steady", 100, 0, 0, 10000, 0.5, 1, 100, 50},
    {"accelerating", 100, 10, 0, 10000, 0.5, 1, 105, 51.25},
    {"drag", 10, 0, 100, 10000, 0.05, 1, 5, 0.375},
    {"drag stops at zero", 10, 0, 1000, 10000, 0.05, 1, 0, 0.25},
    {"drag ignored under acceleration", 10, 20, 1000, 10000, 0.5, 1, 20, 7.5},
    {"no limit at max 0", 20000, 0, 0, 0, 1, 1, 20000, 20000},
    {"limited from below", -200, 0, 0, 100, 0.5, 1, -100, -75},
    {"second of fixed steps", 0, 60, 0, 10000, 1.0 / 60, 60, 60, 30},
    {"at rest", 0, 0, 0, 10000, 0.5, 1, 0, 0},
    {"negative drag moves from rest", 0, 0, -100, 10000, 0.5, 1, 50, 12.5},
};

}  // namespace

TEST_F(VorObjectTest, AZeroVelocityOfEitherSignComesOutPositive) {
    auto o = make<VorObject>(7, 9);
    o->velocity->set(-0.0, -0.0);
    o->angularVelocity = -0.0;
    o->update(0.5);
    // -0.0 and 0.0 compare equal, so EXPECT_EQ could not tell them apart and the sign bit is read
    // instead.
    EXPECT_FALSE(std::signbit(o->velocity->x));
    EXPECT_FALSE(std::signbit(o->velocity->y));
    EXPECT_FALSE(std::signbit(o->angularVelocity));
    EXPECT_EQ(o->angle, 0);
    EXPECT_EQ(o->x, 7);
}

// A step moves by the mean of the old and new velocity. From 100 with acceleration 10 over 0.5 s
// the end velocity is 105, and (100 + 105) / 2 * 0.5 = 51.25. The mean is exact for constant
// acceleration, which is why sixty short steps still add up to 30.
TEST_F(VorObjectTest, MotionFollowsTheMidpointRule) {
    for (const auto& c : kMotion) {
        for (Quantity q : {Quantity::X, Quantity::Y, Quantity::Angle}) {
            SCOPED_TRACE(std::string(c.name) + " on quantity " + std::to_string(static_cast<int>(q)));
            auto o = make<VorObject>(7, 9);
            if (q == Quantity::Angle) {
                o->angularVelocity = c.velocity;
                o->angularAcceleration = c.acceleration;
                o->angularDrag = c.drag;
                o->maxAngular = c.max;
            } else {
                bool isX = q == Quantity::X;
                (isX ? o->velocity->x : o->velocity->y) = c.velocity;
                (isX ? o->acceleration->x : o->acceleration->y) = c.acceleration;
                (isX ? o->drag->x : o->drag->y) = c.drag;
                (isX ? o->maxVelocity->x : o->maxVelocity->y) = c.max;
            }
            for (int i = 0; i < c.steps; ++i) o->update(c.elapsed);
            double v = q == Quantity::X ? o->velocity->x : q == Quantity::Y ? o->velocity->y : o->angularVelocity;
            double moved = q == Quantity::X ? o->x - 7 : q == Quantity::Y ? o->y - 9 : o->angle;
            // The tolerance covers the rounding of sixty steps of 1/60, which has no exact binary
            // form.
            EXPECT_NEAR(v, c.endVelocity, 1e-9);
            EXPECT_NEAR(moved, c.moved, 1e-9);
            // The other quantities stay at rest.
            if (q != Quantity::X) {
                EXPECT_EQ(o->x, 7);
            }
            if (q != Quantity::Y) {
                EXPECT_EQ(o->y, 9);
            }
            if (q != Quantity::Angle) {
                EXPECT_EQ(o->angle, 0);
            }
        }
    }
}

TEST_F(VorObjectTest, PointsOfTheirOwnClassKeepTheirSettersInTheSteps) {
    // The same motion through plain pooled points and through points whose setters report.
    auto plain = make<VorObject>(3, 4);
    auto own = make<VorObject>(3, 4);
    std::string log;
    auto velocity = make<voruda::math::VorCallbackPoint>([&](VorPoint&) { log += "x"; },
                                                         [&](VorPoint&) { log += "y"; });
    auto last = make<voruda::math::VorCallbackPoint>([&](VorPoint&) { log += "X"; }, [&](VorPoint&) { log += "Y"; },
                                                     [&](VorPoint&) { log += "L"; });
    // These replace the pooled points before the step, and the engine has to write through their
    // setters, not straight into the coordinates.
    own->velocity = velocity;
    own->last = last;
    for (auto& o : {plain, own}) {
        o->velocity->x = 30;
        o->velocity->y = -45;
        o->acceleration->set(6, 0);
        o->drag->set(0, 20);
    }
    // Setting up the motion was reported too, hence the clearing. The step then stores the old
    // position in last, reported as X, Y and L, and writes each velocity axis twice: half of the
    // change before the move and half after it.
    log.clear();
    plain->update(0.25);
    own->update(0.25);
    EXPECT_EQ(log, "XYL" "xx" "yy");
    EXPECT_EQ(own->x, plain->x);
    EXPECT_EQ(own->y, plain->y);
    EXPECT_EQ(own->velocity->x, plain->velocity->x);
    EXPECT_EQ(own->velocity->y, plain->velocity->y);
    EXPECT_EQ(own->last->x, 3);
    EXPECT_EQ(plain->last->y, 4);
    // The screen position of a plain and of a reporting point agree.
    auto into = make<voruda::math::VorCallbackPoint>([&](VorPoint&) {});
    plain->screenPositionInto(*into, nullptr);
    auto pooled = VorPoint::get();
    // After the step x is 3 + 30.75 * 0.25 = 10.6875. The snapped pass has to come last, since it
    // leaves 10 in the pooled point and the inequality below depends on that.
    for (bool snapped : {false, true}) {
        plain->pixelPerfectPosition = snapped;
        plain->screenPositionInto(*into, nullptr);
        plain->screenPositionInto(*pooled, nullptr);
        EXPECT_EQ(into->x, pooled->x) << snapped;
        EXPECT_EQ(into->y, pooled->y) << snapped;
    }
    EXPECT_NE(pooled->x, plain->x);
    pooled->put();
}

TEST_F(VorObjectTest, UpdateRecordsLastAndMovesTouchingOn) {
    auto r = make<Recorder>(1, 2);
    // Half a second at these speeds gives x 31, y -28 and angle 30, the values that the second
    // half of the test expects to find unchanged.
    r->velocity->set(60, -60);
    r->angularVelocity = 60;
    r->touching = VorObject::FLOOR;
    r->log.clear();
    r->update(0.5);
    EXPECT_EQ(r->log, "axy");  // rotation first, then x, then y, each through its setter
    EXPECT_EQ(r->last->x, 1);
    EXPECT_EQ(r->last->y, 2);
    EXPECT_EQ(r->wasTouching, VorObject::FLOOR);
    EXPECT_EQ(r->touching, VorObject::NONE);

    // With moves off the position stays, yet last catches up with it and touching is still handed
    // on, so an object that stops leaves no stale delta for the collision code.
    r->set_moves(false);
    r->touching = VorObject::WALL;
    r->update(0.5);
    EXPECT_EQ(r->x, 31);
    EXPECT_EQ(r->last->x, 31);
    EXPECT_EQ(r->last->y, -28);
    EXPECT_EQ(r->angle, 30);
    EXPECT_EQ(r->wasTouching, VorObject::WALL);
    EXPECT_EQ(r->touching, VorObject::NONE);
}

TEST_F(VorObjectTest, JustTouchedOnlyInTheFirstStep) {
    auto o = make<VorObject>();
    o->touching = VorObject::FLOOR;
    EXPECT_TRUE(o->isTouching(VorObject::DOWN));
    EXPECT_TRUE(o->justTouched(VorObject::FLOOR));
    // This update carries FLOOR into wasTouching, and a side touched in the previous step is no
    // longer just touched. The rule holds for a mask as a whole: FLOOR | LEFT shares FLOOR with
    // wasTouching, so it answers false as well.
    o->update(0);
    o->touching = VorObject::FLOOR;
    EXPECT_TRUE(o->isTouching(VorObject::FLOOR));
    EXPECT_FALSE(o->justTouched(VorObject::FLOOR));
    EXPECT_FALSE(o->justTouched(VorObject::FLOOR | VorObject::LEFT));
    EXPECT_FALSE(o->isTouching(VorObject::CEILING));
}

// Each side has its own hexadecimal digit, and solid asks whether any of the four side bits is
// set. UP alone is therefore solid, while 0x2000 lies outside 0x1111 and is not, although it is
// nonzero.
TEST_F(VorObjectTest, CollisionDirectionConstantsAndSolid) {
    EXPECT_EQ(VorObject::WALL, 0x0011);
    EXPECT_EQ(VorObject::ANY, 0x1111);
    EXPECT_EQ(VorObject::CEILING, VorObject::UP);
    EXPECT_EQ(VorObject::FLOOR, VorObject::DOWN);
    auto o = make<VorObject>();
    o->set_allowCollisions(VorObject::UP);
    EXPECT_TRUE(o->get_solid());
    o->set_solid(true);
    EXPECT_EQ(o->allowCollisions, VorObject::ANY);
    o->set_solid(false);
    EXPECT_EQ(o->allowCollisions, VorObject::NONE);
    EXPECT_FALSE(o->get_solid());
    o->set_allowCollisions(0x2000);  // no side bit
    EXPECT_FALSE(o->get_solid());
}

namespace {

struct OverlapCase {
    const char* name;
    double x, y, w, h;  // the other object; this one is at (0, 0, 10, 10)
    bool overlaps;
};

const OverlapCase kOverlaps[] = {
    {"inside", 2, 2, 2, 2, true},
    {"shares right edge", 10, 0, 5, 10, false},
    {"just past right edge", 9.999, 0, 5, 10, true},
    {"shares left edge", -5, 0, 5, 10, false},
    {"shares bottom edge", 0, 10, 10, 5, false},
    {"shares top edge", 0, -5, 10, 5, false},
    {"corner only", 10, 10, 5, 5, false},
    {"covers it", -5, -5, 20, 20, true},
    {"far away", 50, 50, 5, 5, false},
};

}  // namespace

// Shared edges do not count: this object's right edge is at 10, so a neighbour at x 10 misses and
// one at 9.999 overlaps. Both argument orders and the screen-space variant have to agree on that.
TEST_F(VorObjectTest, OverlapsIsStrictInWorldAndScreenSpace) {
    auto a = make<VorObject>(0, 0, 10, 10);
    for (const auto& c : kOverlaps) {
        SCOPED_TRACE(c.name);
        auto b = make<VorObject>(c.x, c.y, c.w, c.h);
        EXPECT_EQ(a->overlaps(b), c.overlaps);
        EXPECT_EQ(b->overlaps(a), c.overlaps);
        EXPECT_EQ(a->overlaps(b, true), c.overlaps);
        // Standing at a trial place: the test follows the place, not the object.
        EXPECT_FALSE(a->overlapsAt(100, 100, b));
        EXPECT_EQ(make<VorObject>(100, 100, 10, 10)->overlapsAt(0, 0, b), c.overlaps);
    }
    auto b = make<VorObject>(10, 0, 5, 10);
    b->set_x(10 - 1e-9);
    EXPECT_TRUE(a->overlaps(b));
}

// In screen space the trial place has no effect, and the answer comes from where the object really
// stands. It covers 0 to 10, so b at 5 is hit and the small box at 20 is missed whatever place is
// given.
TEST_F(VorObjectTest, OverlapsAtInScreenSpaceIgnoresThePlace) {
    auto a = make<VorObject>(0, 0, 10, 10);
    auto b = make<VorObject>(5, 5, 10, 10);
    for (double place : {-1000.0, 0.0, 7.5, 1e6}) {
        EXPECT_TRUE(a->overlapsAt(place, place, b, true));
        EXPECT_FALSE(a->overlapsAt(place, -place, make<VorObject>(20, 0, 1, 1), true));
    }
}

TEST_F(VorObjectTest, OverlapsSearchesGroupsAndNestedGroups) {
    auto a = make<VorObject>(0, 0, 10, 10);
    auto outer = make<VorTypedGroup>();
    auto inner = make<VorTypedGroup>();
    outer->add(make<VorObject>(50, 50, 1, 1));
    // The inner group is still empty here, so the first answer is false. The member added to it
    // later can be found just by descending into the nested group.
    outer->add(inner);
    EXPECT_FALSE(a->overlaps(outer));
    inner->add(make<VorObject>(5, 5, 1, 1));
    EXPECT_TRUE(a->overlaps(outer));
    EXPECT_TRUE(a->overlaps(outer, true));
    EXPECT_FALSE(a->overlapsAt(100, 100, outer));
    // The trial square reaches from 45 to 55 and so covers the outer group's own member at 50.
    EXPECT_TRUE(a->overlapsAt(45, 45, outer));
    EXPECT_TRUE(a->overlapsAt(0, 0, outer));
}

TEST_F(VorObjectTest, OverlapsPointCountsLeftAndTopEdgesInside) {
    // The box covers 10 up to but not including 15 across, and 20 up to but not including 25 down.
    // Two boxes side by side therefore do not both claim a point on their common edge.
    auto o = make<VorObject>(10, 20, 5, 5);
    struct {
        double px, py;
        bool inside;
    } cases[] = {{10, 20, true}, {14.999, 24.999, true}, {15, 22, false}, {12, 25, false}, {9.999, 22, false}};
    for (const auto& c : cases) {
        for (bool screen : {false, true}) {
            SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py) + (screen ? " screen" : " world"));
            // A weak point is given away with the call and goes back to the pool inside it. The
            // pointer is kept here to see that this happened.
            auto p = VorPoint::weak(c.px, c.py);
            EXPECT_EQ(o->overlapsPoint(p, screen), c.inside);
            EXPECT_TRUE(p->_inPool);  // a weak argument goes back in both spaces
        }
    }
    // A point from get() stays with the caller, who has to put() it back.
    auto kept = VorPoint::get(12, 22);
    EXPECT_TRUE(o->overlapsPoint(kept));
    EXPECT_FALSE(kept->_inPool);
    kept->put();
}

// A missing operand is an ordinary input to these calls: the predicates answer false and the
// overlaps are 0, whichever argument is null.
TEST_F(VorObjectTest, NullArgumentsGiveFalse) {
    auto o = make<VorObject>(0, 0, 10, 10);
    EXPECT_FALSE(o->overlaps(nullptr));
    EXPECT_FALSE(o->overlaps(nullptr, true));
    EXPECT_FALSE(o->overlapsAt(0, 0, nullptr));
    EXPECT_FALSE(o->overlapsPoint(nullptr));
    EXPECT_FALSE(o->overlapsPoint(nullptr, true));
    EXPECT_FALSE(o->overlaps(make<voruda::VorBasic>()));  // neither an object nor a group
    EXPECT_FALSE(VorObject::separate(o, nullptr));
    EXPECT_FALSE(VorObject::separate(nullptr, o));
    EXPECT_FALSE(VorObject::updateTouchingFlags(nullptr, nullptr));
    EXPECT_EQ(VorObject::computeOverlapX(o, nullptr), 0);
    EXPECT_EQ(VorObject::computeOverlapY(nullptr, o, false), 0);
    EXPECT_FALSE(o->overlapsCallback(nullptr, 0, 0, false, nullptr));
}

TEST_F(VorObjectTest, HurtKillsAtZeroOrBelow) {
    auto o = make<VorObject>();
    // Health starts at 1, and two hits of 0.5 bring it to exactly 0, which already kills.
    o->hurt(0.5);
    EXPECT_TRUE(o->alive && o->exists);
    o->hurt(0.5);
    EXPECT_EQ(o->health, 0);
    EXPECT_FALSE(o->alive || o->exists);
}

TEST_F(VorObjectTest, ResetRevivesAtANewPlaceAtRest) {
    auto o = make<VorObject>(1, 1, 4, 4);
    o->velocity->set(5, 6);
    o->touching = VorObject::ANY;
    o->wasTouching = VorObject::LEFT;
    o->kill();
    // last has to move with the position. Left at 1, it would make the next collision test take
    // the jump to 30 as 29 units of motion in one step.
    o->reset(30, 40);
    EXPECT_EQ(o->x, 30);
    EXPECT_EQ(o->y, 40);
    EXPECT_EQ(o->last->x, 30);
    EXPECT_EQ(o->last->y, 40);
    EXPECT_EQ(o->velocity->x, 0);
    EXPECT_EQ(o->velocity->y, 0);
    EXPECT_EQ(o->touching | o->wasTouching, VorObject::NONE);
    EXPECT_TRUE(o->alive && o->exists);
}

// The result is not rounded: (271 - 50) / 2 = 110.5, while across it is (480 - 100) / 2 = 190.
// Naming one axis leaves the other alone, and naming none centres both.
TEST_F(VorObjectTest, ScreenCenterUsesTheWholeGameSize) {
    VorG::width = 480;
    VorG::height = 271;
    auto o = make<VorObject>(3, 4, 100, 50);
    o->screenCenter(VorAxes::X);
    EXPECT_EQ(o->x, 190);
    EXPECT_EQ(o->y, 4);
    o->screenCenter(VorAxes::Y);
    EXPECT_EQ(o->y, 110.5);
    o->set_x(0);
    EXPECT_EQ(o->screenCenter(), o.get());
    EXPECT_EQ(o->x, 190);
}

TEST_F(VorObjectTest, PositionQueriesFillTheTargetOrANewPoolValue) {
    auto o = make<Recorder>(10, 20, 6, 8);  // reports width 12
    // The midpoint uses the reported width of 12, so x is 10 + 12 / 2 = 16. Without a target the
    // queries take a value from the pool, which the caller has to put back.
    auto mid = o->getMidpoint();
    EXPECT_EQ(mid->x, 16);
    EXPECT_EQ(mid->y, 24);
    auto target = VorPoint::get();
    EXPECT_EQ(o->getPosition(target), target);
    EXPECT_EQ(target->x, 10);
    auto box = o->getHitbox();
    EXPECT_EQ(box->width, 12);
    EXPECT_EQ(box->height, 8);
    for (auto& p : {mid, target}) p->put();
    box->put();
}

TEST_F(VorObjectTest, ScreenPositionAndBoundingBoxSnapping) {
    auto o = make<VorObject>(10.7, -2.5, 10.9, 4.2);
    auto p = o->getScreenPosition();
    EXPECT_EQ(p->x, 10.7);
    // Snapping rounds down, not toward zero, so -2.5 becomes -3 while 10.7 becomes 10.
    o->pixelPerfectPosition = true;
    o->getScreenPosition(p);
    EXPECT_EQ(p->x, 10);
    EXPECT_EQ(p->y, -3);
    p->put();

    // Without a target the box is the object's own _rect, so the caller does not put it back and a
    // later call overwrites it. pixelPerfectPosition leaves the size at 10.9; pixelPerfectRender
    // is what rounds it down.
    auto box = o->getBoundingBox();
    EXPECT_EQ(box, o->_rect);
    EXPECT_EQ(box->width, 10.9);
    o->set_pixelPerfectRender(true);
    EXPECT_TRUE(o->isPixelPerfectRender());
    box = o->getBoundingBox();
    EXPECT_EQ(box->width, 10);
    EXPECT_EQ(box->height, 4);
}

TEST_F(VorObjectTest, IsOnScreenIsStrict) {
    VorG::width = 480;
    VorG::height = 270;
    struct {
        double x, y;
        bool visible;
    } cases[] = {{0, 0, true},         {-10, 0, false}, {-9.5, 0, true}, {480, 0, false},
                 {479.5, 269.5, true}, {0, 270, false}, {0, -10, false}};
    // A 10 wide object at -10 or at 480 meets the view just at its edge and does not count as
    // visible, while at -9.5 half a unit shows.
    for (const auto& c : cases) {
        EXPECT_EQ(make<VorObject>(c.x, c.y, 10, 10)->isOnScreen(), c.visible) << c.x << "," << c.y;
    }
}

TEST_F(VorObjectTest, InWorldBoundsIsStrict) {
    VorG::worldBounds->set(0, 0, 100, 100);
    struct {
        double x, y;
        bool inside;
    } cases[] = {{0, 0, true}, {-10, 50, false}, {-9.5, 50, true}, {100, 50, false}, {99.5, 99.5, true}, {50, 100, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(make<VorObject>(c.x, c.y, 10, 10)->inWorldBounds(), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(VorObjectTest, DestroyReturnsPooledValuesAndStaysCallable) {
    auto o = make<VorObject>(0, 0, 10, 10);
    // destroy() drops the object's own references, so these copies are needed to look at the
    // values afterwards.
    Ref<VorPoint> points[] = {o->velocity, o->acceleration, o->drag, o->maxVelocity, o->scrollFactor, o->last, o->_point};
    Ref<VorRect> rect = o->_rect;
    o->destroy();
    // The second call finds the values already handed back and must not return them to the pool
    // again.
    o->destroy();
    EXPECT_FALSE(o->exists);
    for (auto& p : points) EXPECT_TRUE(p->_inPool);
    EXPECT_TRUE(rect->_inPool);
    EXPECT_FALSE(o->velocity || o->last || o->_rect);

    // Everything stays safe on a destroyed object.
    o->update(0.1);
    o->reset(1, 2);
    // reset() still places the destroyed object at (1, 2), and overlap queries answer from plain
    // position and size. Separation needs velocity and last, which are gone, and declines.
    auto other = make<VorObject>(0, 0, 10, 10);
    other->set_x(5);
    EXPECT_FALSE(VorObject::separate(o, other));
    EXPECT_FALSE(VorObject::updateTouchingFlags(other, o));
    EXPECT_TRUE(o->overlaps(other, true));
    EXPECT_TRUE(o->overlapsPoint(VorPoint::weak(1.5, 2.5), true));
    EXPECT_EQ(o->getBoundingBox()->x, 1);
    EXPECT_FALSE(o->toString().empty());
}

TEST_F(VorObjectTest, ByNameWritesGoThroughSetters) {
    auto r = make<Recorder>();
    r->log.clear();
    // setProperty goes through the setter as an assignment would, while setField writes the
    // storage and so adds nothing to the log.
    for (const char* name : {"x", "y", "width", "height", "angle"}) r->setProperty(name, Value(2.5));
    EXPECT_EQ(r->log, "xywha");
    r->setField("x", Value(9.0));
    EXPECT_EQ(r->log, "xywha");
    EXPECT_EQ(r->x, 9);
    EXPECT_EQ(r->getProperty("width"), Value(5.0));  // the getter
    EXPECT_EQ(r->getField("width"), Value(2.5));     // the storage

    EXPECT_TRUE(r->getProperty("pixelPerfectRender").isNull());
    // The setting starts empty, which leaves the choice to the camera. Assigning null does not
    // empty it again but stores false.
    r->setProperty("pixelPerfectRender", Value());
    EXPECT_EQ(r->pixelPerfectRender, std::optional<bool>(false));

    r->setProperty("allowCollisions", Value(VorObject::UP));
    r->setProperty("solid", Value(true));
    EXPECT_EQ(r->log, "xywhas");
    EXPECT_EQ(r->getProperty("allowCollisions"), Value(VorObject::ANY));
    r->setProperty("immovable", Value(true));
    r->setProperty("moves", Value(false));
    EXPECT_TRUE(r->immovable);
    EXPECT_FALSE(r->moves);
    r->setField("velocity", Value(VorPoint::get(3, 4)));
    EXPECT_EQ(r->velocity->y, 4);

    const Value cls(&VorObject::staticClassInfo());
    EXPECT_EQ(runtime::Reflect::field(cls, "FLOOR"), Value(0x1000));
    EXPECT_EQ(runtime::Reflect::field(cls, "SEPARATE_BIAS"), Value(4.0));
    auto byName = make<VorObject>(1, 2, 3, 4);
    EXPECT_EQ(byName->callMethod("get_height"), Value(4.0));
}

TEST_F(VorObjectTest, TextFormListsPositionSizeVisibilityAndVelocity) {
    auto o = make<Recorder>(1, 2, 3, 4);
    std::string text = o->toString();
    // Searching onward from the previous hit makes the order of the labels part of the check. The
    // width reads 6 because the getter doubles 3.
    std::size_t at = 0;
    for (const char* label : {"x: 1", "y: 2", "w: 6", "h: 4", "visible: true", "velocity: "}) {
        std::size_t found = text.find(label, at);
        ASSERT_NE(found, std::string::npos) << label << " in " << text;
        at = found;
    }
}

TEST_F(VorObjectTest, ScreenSpaceFollowsTheCameraScroll) {
    VorG::width = 480;
    VorG::height = 270;
    auto camera = make<VorCamera>(0, 0, 100, 50);
    // The order of the two operations shows in the result: flooring after the scroll would give
    // floor(10.2) = 10 and not 9.5.
    camera->scroll->set(0.5, 0);
    auto o = make<VorObject>(10.7, 0, 10, 10);
    o->pixelPerfectPosition = true;
    auto p = o->getScreenPosition(nullptr, camera);
    EXPECT_EQ(p->x, 9.5);  // floored first, then the scroll taken off

    // The camera is 100 wide, so a scroll of 50 shows world x 50 to 150. An object at 140 is
    // visible, one at 150 starts on the edge and is not, and one at 40.5 reaches in with its last
    // half unit.
    camera->scroll->set(50, 0);
    o->pixelPerfectPosition = false;
    o->set_x(140);
    EXPECT_TRUE(o->isOnScreen(camera));
    o->set_x(150);
    EXPECT_FALSE(o->isOnScreen(camera));
    VorG::camera = camera;  // the default from now on
    EXPECT_FALSE(o->isOnScreen());
    o->set_x(40.5);
    EXPECT_TRUE(o->isOnScreen());

    // A point is moved by the full scroll, whatever the object's scroll factor.
    auto fixed = make<VorObject>(10, 20, 5, 5);
    // A scroll factor of 0 pins the object to (10, 20) on screen. The point (62, 22) loses the
    // scroll of 50 and lands at 12, inside; in world space 62 lies beyond the right edge at 15.
    fixed->scrollFactor->set(0, 0);
    EXPECT_TRUE(fixed->overlapsPoint(VorPoint::weak(62, 22), true));
    EXPECT_FALSE(fixed->overlapsPoint(VorPoint::weak(62, 22)));
    // Both objects stand at the same world place, but on screen this one is at 10 - 50 = -40 while
    // the pinned one stays at 10.
    auto moving = make<VorObject>(10, 20, 5, 5);
    EXPECT_TRUE(fixed->overlaps(moving));
    EXPECT_FALSE(fixed->overlaps(moving, true));
    EXPECT_EQ(fixed->callMethod("overlapsPoint", {Value(VorPoint::weak(62, 22)), Value(true), Value(camera)}),
              Value(true));

    // Pixel snapping falls back to the camera's.
    auto box = make<VorObject>(0.5, 0, 10.9, 4.2);
    EXPECT_FALSE(box->isPixelPerfectRender());
    camera->pixelPerfectRender = true;
    EXPECT_TRUE(box->isPixelPerfectRender());
    EXPECT_EQ(box->getBoundingBox()->x, -50);  // floor(0.5 - 50)
    EXPECT_EQ(box->getBoundingBox()->width, 10);
    // The object's own false wins over the camera's true, so the box is back at 0.5 - 50 = -49.5.
    box->set_pixelPerfectRender(false);
    EXPECT_EQ(box->getBoundingBox()->x, -49.5);
    p->put();
    camera->destroy();
}

namespace {

// Logs what it hears as "<kind><slot>" entries.
struct GeometryLog : voruda::IVorGeometryWatcher {
    void geometryChanged(VorObject&, int32_t slot) override { heard.push_back("c" + std::to_string(slot)); }
    void geometryUnreported(VorObject&, int32_t slot) override { heard.push_back("u" + std::to_string(slot)); }
    std::vector<std::string> heard;
};

}  // namespace

// The watcher of an object lives in a table beside the objects: taking it over, unwatching,
// a watcher that went away and an object that went away behave as a watcher held by the
// object itself did, and the table keeps no entry for an object that no longer exists.
TEST_F(VorObjectTest, GeometryWatchersAreHeardTakenOverAndForgotten) {
    // Counts are taken relative to this value, so entries of other objects still alive do not
    // disturb the test.
    const std::size_t tableBefore = VorObject::watchedObjectCount();
    auto first = std::make_shared<GeometryLog>();
    auto second = std::make_shared<GeometryLog>();
    {
        auto o = make<VorObject>(0, 0, 4, 4);
        EXPECT_FALSE(o->isGeometryWatchedBy(first.get()));
        o->set_x(1);  // nobody to tell
        o->watchGeometry(first, 3);
        EXPECT_EQ(o->_geometrySlot, 3);
        EXPECT_TRUE(o->isGeometryWatchedBy(first.get()));
        EXPECT_EQ(VorObject::watchedObjectCount(), tableBefore + 1);
        o->set_x(2);
        o->set_width(5);
        o->geometryUnreported();
        EXPECT_EQ(first->heard, (std::vector<std::string>{"c3", "c3", "u3"}));

        // Another watcher takes it: the first is told under its own slot, then hears nothing.
        o->watchGeometry(second, 7);
        o->set_y(3);
        EXPECT_EQ(first->heard.back(), "u3");
        EXPECT_EQ(first->heard.size(), 4u);
        EXPECT_EQ(second->heard, (std::vector<std::string>{"c7"}));
        EXPECT_FALSE(o->isGeometryWatchedBy(first.get()));

        // Only the holder can unwatch; then nobody hears and the slot is -1.
        o->unwatchGeometry(first.get());
        EXPECT_TRUE(o->isGeometryWatchedBy(second.get()));
        o->unwatchGeometry(second.get());
        EXPECT_EQ(o->_geometrySlot, -1);
        EXPECT_EQ(VorObject::watchedObjectCount(), tableBefore);
        o->set_height(9);
        EXPECT_EQ(second->heard.size(), 1u);

        // A null watcher stops the watching as well.
        o->watchGeometry(second, 1);
        o->watchGeometry(nullptr, 5);
        EXPECT_EQ(o->_geometrySlot, -1);
        EXPECT_FALSE(o->isGeometryWatchedBy(second.get()));
        EXPECT_EQ(VorObject::watchedObjectCount(), tableBefore);

        // A watcher that went away is not told, and is not the object's watcher any more.
        auto gone = std::make_shared<GeometryLog>();
        // A bare address, used for comparison and not followed once the watcher is gone.
        const GeometryLog* goneAt = gone.get();
        o->watchGeometry(gone, 2);
        // This drops the last owner, so the table must refer to its watchers without keeping them
        // alive.
        gone.reset();
        o->set_x(4);
        o->geometryUnreported();
        EXPECT_FALSE(o->isGeometryWatchedBy(goneAt));

        // Watched when it goes away: its entry goes with it.
        o->watchGeometry(first, 8);
        EXPECT_EQ(VorObject::watchedObjectCount(), tableBefore + 1);
    }
    EXPECT_EQ(VorObject::watchedObjectCount(), tableBefore);
    // Still four entries: the end of the object removed its table entry without sending a notice
    // for slot 8.
    EXPECT_EQ(first->heard.size(), 4u);
}

// The layout of the engine's objects is part of what a sprite costs; a member added or moved
// carelessly shows here first. (64-bit builds with the GNU library, as the project's.)
TEST_F(VorObjectTest, ObjectSizesStayCompact) {
    if constexpr (sizeof(void*) == 8) {
        // The object with the pointer to its own storage, and that storage: seven points and a
        // rectangle, each with its reference counts and its storage's pointer.
        EXPECT_LE(sizeof(VorObject), 336u);
        // These are upper bounds, so a smaller object passes. The points and the rectangle
        // together may take 7 * 80 + 96 = 656 bytes.
        EXPECT_LE(make<VorObject>()->ownStorageBytes(), 7 * 80u + 96u);
    }
}
