/*
 * Checks the motion tweens: straight, quadratic, cubic and circular moves and the two kinds of
 * point path. Most tests make a tween through a VorTween factory, advance the clock with step()
 * and compare the object's position, or the tween's own x and y, with values worked out by hand.
 * The manager from the fixture lists the running tweens, so an empty list shows that a motion has
 * ended or was refused. A motion makes its object immovable while it runs, so some tests swap in a
 * new object between runs to start from a clear flag and the origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/ThrownValue.h"
#include "tests/support/TweenFixture.h"
#include "voruda/VorObject.h"
#include "voruda/math/VorPoint.h"
#include "voruda/tweens/TweenClasses.h"
#include "voruda/tweens/motion/CircularMotion.h"
#include "voruda/tweens/motion/CubicMotion.h"
#include "voruda/tweens/motion/LinearMotion.h"
#include "voruda/tweens/motion/LinearPath.h"
#include "voruda/tweens/motion/QuadMotion.h"
#include "voruda/tweens/motion/QuadPath.h"

using runtime::Ref;
using runtime::Value;
using voruda::VorObject;
using voruda::math::VorPoint;
using voruda::tweens::VorTween;
using namespace voruda::tweens::motion;

namespace {

// Keeps the moved object beside the fixture's manager and clock. The row lambdas that use `object`
// read the member when they are called, so a loop can replace it just before making the next
// motion.
struct MotionTest : testsupport::TweenFixture {
    Ref<VorObject> object = runtime::make<VorObject>();

    // Makes new points on each call, so paths built from separate calls do not share any; the pool
    // count in the destroy test relies on this.
    static std::vector<Ref<VorPoint>> points(std::initializer_list<std::pair<double, double>> xy) {
        std::vector<Ref<VorPoint>> out;
        for (auto [x, y] : xy) out.push_back(runtime::make<VorPoint>(x, y));
        return out;
    }
    // Gives the text of the thrown value, or an empty string when nothing was thrown, so comparing
    // with a message also checks that the call failed. An exception of an unrelated type passes
    // through and fails the test.
    static std::string thrownText(const std::function<void()>& body) {
        try {
            body();
        } catch (const runtime::ThrownValue& e) {
            return e.value().asString();
        }
        return "";
    }
    // Compares the object and not the tween, which matters for single motions, where the two
    // differ by one update.
    void expectAt(double x, double y, const std::string& what) const {
        EXPECT_NEAR(object->x, x, 1e-9) << what;
        EXPECT_NEAR(object->y, y, 1e-9) << what;
    }
};

// During the run an update leaves the object at the position computed one update earlier. After
// two steps of 0.25 s the object stands at the 0.25 s position, while the motion's x and y are
// already those of 0.5 s. The last update differs: it computes the end position and places the
// object there in the same step.
TEST_F(MotionTest, SingleMotionsTrailByOneUpdateAndEndExactly) {
    // Each row: the motion made on `object`, its computed position after 0.25 s and after 0.5 s.
    struct Row {
        const char* name;
        std::function<Ref<Motion>(const Ref<VorObject>&)> make;
        double x25, y25, x50, y50, endX, endY;
    };
    // Size of each coordinate of a point at 45 degrees on a circle of radius 10, about 7.07. With
    // y growing downwards the start is (r, -r), and counter-clockwise quarter turns lead through
    // (-r, -r) and (-r, r) back to it.
    const double r = std::sqrt(0.5) * 10;
    // The curve positions follow from the Bezier formulas. For the quadratic at t = 0.25, y = 2 *
    // 0.75 * 0.25 * 100 = 37.5. For the cubic, x = 3 * 0.75 * 0.0625 * 100 + 0.015625 * 100 =
    // 15.625.
    const Row rows[] = {
        {"linear", [](auto o) { return VorTween::linearMotion(o, 0, 0, 100, 40, 1); }, 25, 10, 50, 20, 100, 40},
        {"quad", [](auto o) { return VorTween::quadMotion(o, 0, 0, 50, 100, 100, 0, 1); }, 25, 37.5, 50, 50, 100, 0},
        {"cubic", [](auto o) { return VorTween::cubicMotion(o, 0, 0, 0, 100, 100, 100, 100, 0, 1); }, 15.625,
         56.25, 50, 75, 100, 0},
        // From the top, a quarter turn each way.
        {"clockwise", [](auto o) { return VorTween::circularMotion(o, 50, 50, 10, 90, true, 1); }, 60, 50, 50, 60,
         50, 40},
        {"counter", [](auto o) { return VorTween::circularMotion(o, 50, 50, 10, 90, false, 1); }, 40, 50, 50, 60,
         50, 40},
        {"circle 45", [r](auto o) { return VorTween::circularMotion(o, 0, 0, 10, 45, false, 1); }, -r, -r, -r, r,
         r, -r},
    };
    for (const Row& row : rows) {
        // A new object starts at the origin and movable, so the flag checked below can come from
        // this row's motion alone.
        object = runtime::make<VorObject>();
        Ref<Motion> m = row.make(object);
        // The flag is already set when the motion is made, before any step.
        EXPECT_TRUE(object->immovable) << row.name;
        step(0.25);
        EXPECT_NEAR(m->x, row.x25, 1e-9) << row.name;
        EXPECT_NEAR(m->y, row.y25, 1e-9) << row.name;
        step(0.25);
        expectAt(row.x25, row.y25, row.name);  // one update behind
        EXPECT_NEAR(m->x, row.x50, 1e-9) << row.name;
        // The three steps add up to the duration of 1 s, so this one finishes the motion.
        step(0.5);
        expectAt(row.endX, row.endY, row.name);  // the last update places it at once
        EXPECT_FALSE(object->immovable) << row.name;
        EXPECT_TRUE(manager->tweens().empty()) << row.name;
    }
}

// The sweep is kept in radians with its sign giving the direction: a counter-clockwise full turn
// is -2 pi. The starting angle of 90 degrees means the top, which is y = 50 - 10 = 40 on a screen
// where y grows downwards.
TEST_F(MotionTest, CircleStartsOnItsCircleAndSweepsFullTurns) {
    auto c = VorTween::circularMotion(object, 50, 50, 10, 90, false, 4);
    EXPECT_NEAR(c->x, 50, 1e-9);
    EXPECT_NEAR(c->y, 40, 1e-9);  // the top on screen
    EXPECT_NEAR(c->_angleFinish, -2 * std::numbers::pi, 1e-12);
    // The object trails by one update, so its first placement uses the position computed when the
    // motion was set up. Without that position it would jump to the origin for a frame.
    step(0.5);
    expectAt(50, 40, "first frame on the circle, not at the origin");
    EXPECT_NEAR(c->get_circumference(), 20 * std::numbers::pi, 1e-12);
}

// With false as the argument after it, the number is a speed in pixels per second and the duration
// is length divided by speed. The line is 50 long (30, 40, 50 triangle), so speed 10 gives 5 s;
// the circle is 20 pi long, so speed pi gives 20 s; the linear path is 10 + 30 = 40 long, so speed
// 8 gives 5 s.
TEST_F(MotionTest, DurationsFromSpeeds) {
    struct Row {
        const char* name;
        std::function<Ref<VorTween>()> make;
        double duration;
    };
    const Row rows[] = {
        {"linear", [&] { return VorTween::linearMotion(object, 0, 0, 30, 40, 10, false); }, 5},
        {"quad straight", [&] { return VorTween::quadMotion(object, 0, 0, 25, 0, 100, 0, 20, false); }, 5},
        {"circle", [&] { return VorTween::circularMotion(object, 0, 0, 10, 0, true, std::numbers::pi, false); }, 20},
        {"linear path", [&] { return VorTween::linearPath(object, points({{0, 0}, {10, 0}, {10, 30}}), 8, false); }, 5},
        {"quad path", [&] { return VorTween::quadPath(object, points({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}), 4, false); }, 5},
    };
    for (const Row& row : rows) EXPECT_NEAR(row.make()->duration, row.duration, 1e-9) << row.name;
    auto line = VorTween::linearMotion(object, 0, 0, 30, 40, 2);
    // -1 marks a length that has not been measured. A motion given a duration does not need its
    // length, so it is worked out at the first get_distance() call.
    EXPECT_EQ(line->_distance, -1);
    EXPECT_EQ(line->get_distance(), 50);
    EXPECT_EQ(line->_distance, 50);  // cached
}

// Unlike the line's cached length, this one shrinks as the motion advances, because it is measured
// from the motion's present x and y through the control point to the end.
TEST_F(MotionTest, QuadDistanceIsMeasuredFromTheCurrentPosition) {
    auto q = VorTween::quadMotion(object, 0, 0, 50, 0, 100, 0, 1);
    EXPECT_NEAR(q->get_distance(), 100, 1e-9);
    step(0.5);
    EXPECT_NEAR(q->x, 50, 1e-9);
    EXPECT_NEAR(q->get_distance(), 50, 1e-9);  // from (50, 0) through the same control point
    auto bent = VorTween::quadMotion(object, 0, 0, 50, 100, 100, 0, 1);
    // The curve must be longer than the chord of 100 and shorter than the control lines, about
    // 223.6 together. The exact value is 100 * (sqrt(5) / 2 + asinh(2) / 4).
    EXPECT_NEAR(bent->get_distance(), 147.8942857, 1e-6);
}

// A path places its object at the newly computed position in the same update, unlike the single
// motions above, so the expected positions here belong to the current clock.
TEST_F(MotionTest, LinearPathWalksItsSegmentsAndIsPlacedAtOnce) {
    auto p = VorTween::linearPath(object, points({{0, 0}, {10, 0}, {10, 30}}), 1);
    EXPECT_EQ(p->distance, 40);
    // Distance from the start to each point, running up to the whole length, and below it the same
    // as a share of that length: 10 / 40 = 0.25. The time share picks the segment, so long
    // segments take more time and the speed stays even.
    EXPECT_EQ(p->_pointD, (std::vector<double>{0, 10, 40}));
    EXPECT_EQ(p->_pointT, (std::vector<double>{0, 0.25, 1}));
    EXPECT_EQ(p->_speed, 40);
    // Rows are time, x and y. At 0.375 s the path has covered 0.375 * 40 = 15 pixels: 10 along the
    // first segment and 5 down the second, so (10, 5).
    const double at[][3] = {{0.125, 5, 0}, {0.375, 10, 5}, {0.5, 10, 10}, {0.75, 10, 20}, {1, 10, 30}};
    double clock = 0;
    for (const auto& a : at) {
        // step() takes a time difference, so the previous row's time is subtracted.
        step(a[0] - clock);
        clock = a[0];
        expectAt(a[1], a[2], "at " + std::to_string(clock * 40));  // not trailing
    }
    // A negative index gives null, while an index beyond the three points still gives one of them.
    EXPECT_EQ(p->getPoint(-1), nullptr);
    EXPECT_EQ(p->getPoint(5), p->points[2]);
}

// Five points make two curves that share the third point. Both lie on straight lines here, so
// their lengths are plain: 100 and 200, together 300, and the first curve ends at 100 / 300 = 1/3
// of the time.
TEST_F(MotionTest, QuadPathBuildsItsCurveTables) {
    auto p = VorTween::quadPath(object, points({{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 200}}), 1);
    EXPECT_EQ(p->_numSegs, 2);
    ASSERT_EQ(p->_curveT.size(), 3u);
    EXPECT_EQ(p->_curveT.front(), 0);
    // Compared without tolerance, because a last entry rounded to just under 1 would leave the end
    // of the run outside the table.
    EXPECT_EQ(p->_curveT.back(), 1);  // exactly
    EXPECT_NEAR(p->_distance, 300, 1e-9);
    EXPECT_NEAR(p->_curveT[1], 1.0 / 3, 1e-9);
    // Half of the first curve's third of the time, which is the curve's own t = 0.5.
    step(1.0 / 6);
    expectAt(50, 0, "middle of the first curve");
    // The clock is now at 2/3, halfway through the second curve's share, so x stays at 100 and
    // _index names the second curve.
    step(0.5);
    EXPECT_NEAR(object->x, 100, 1e-9);
    EXPECT_GT(object->y, 0);
    EXPECT_EQ(p->_index, 1);
}

TEST_F(MotionTest, BackwardAndPingPongWalkThePathsFromTheirLastPoint) {
    auto line = points({{0, 0}, {10, 0}, {10, 30}});
    auto curve = points({{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}});
    Value backward = options({{"type", Value(VorTween::ONESHOT | VorTween::BACKWARD)}});
    Value pingpong = options({{"type", Value(VorTween::PINGPONG)}});

    auto lp = VorTween::linearPath(object, line, 1, true, backward);
    // The linear path counts points, so it starts at 2, the last of three. The quad path below
    // counts curves and starts at 1, the last of two.
    EXPECT_EQ(lp->_index, 2);
    step(0.25);
    expectAt(10, 20, "backward linear path a quarter of the way back");
    manager->clear();

    object = runtime::make<VorObject>();
    auto qp = VorTween::quadPath(object, curve, 1, true, backward);
    EXPECT_EQ(qp->_index, 1);
    step(0.25);
    expectAt(100, 50, "backward quad path at a quarter");
    manager->clear();

    object = runtime::make<VorObject>();  // the cleared tweens left the first one immovable
    auto ping = VorTween::linearPath(object, line, 1, true, pingpong);
    step(0.5);
    expectAt(10, 10, "ping going out");
    // This step completes the way out at 1 s. The tween does not end there but restarts in the
    // other direction.
    step(0.5);
    EXPECT_TRUE(ping->backward);
    EXPECT_EQ(ping->_index, 2);  // the restart put it at the last point
    step(0.25);
    expectAt(10, 20, "pong coming back");
    EXPECT_TRUE(object->immovable);  // until cancelled
    // A ping-pong tween keeps running, so cancelling is what gives the flag back.
    ping->cancel();
    EXPECT_FALSE(object->immovable);
}

// A motion remembers the flag its object had and puts that value back, instead of clearing it. The
// object that was immovable before must stay so, and the other one must become movable again.
TEST_F(MotionTest, ImmovableRestoredOnCancelAndPointsPooledOnceOnDestroy) {
    object->set_immovable(true);
    auto m = VorTween::linearMotion(object, 0, 0, 10, 0, 1);
    m->cancel();
    EXPECT_TRUE(object->immovable);  // it was immovable before

    auto other = runtime::make<VorObject>();
    auto lp = VorTween::linearPath(other, points({{0, 0}, {10, 0}, {10, 30}}), 1);
    auto qp = VorTween::quadPath(object, points({{0, 0}, {5, 0}, {10, 0}}), 1);
    // Read after both paths exist, so the difference below comes from running and cancelling them.
    int32_t pooled = VorPoint::_pool().length();
    step(0.5);
    // The test still holds both paths, so their points go back to the pool through cancel() and
    // not through the last reference going away.
    lp->cancel();
    qp->cancel();
    EXPECT_TRUE(object->immovable);
    EXPECT_FALSE(other->immovable);
    EXPECT_EQ(lp->object(), nullptr);
    EXPECT_EQ(VorPoint::_pool().length(), pooled + 6);  // each point once, however often it was put
}

// A path checks its points before it uses or drops them, so after a refused setMotion() the caller
// can add the missing ones and try again.
TEST_F(MotionTest, PathErrorsKeepThePoints) {
    auto lp = runtime::make<LinearPath>(Value(), manager);
    EXPECT_EQ(thrownText([&] { lp->getPoint(); }), "No points have been added to the path yet.");
    lp->addPoint(1, 2);
    EXPECT_EQ(thrownText([&] { lp->setMotion(1); }), "A LinearPath must have at least 2 points to operate.");
    EXPECT_EQ(lp->points.size(), 1u);

    const std::string quadText = "A QuadPath must have at least 3 points to operate and number of points must be a odd.";
    // 0, 1 and 2 are too few; 4 is enough but even. Curves share their end points, so n curves
    // take 2n + 1 points.
    for (int count : {0, 1, 2, 4}) {
        auto qp = runtime::make<QuadPath>(Value(), manager);
        for (int i = 0; i < count; ++i) qp->addPoint(i, i);
        EXPECT_EQ(thrownText([&] { qp->setMotion(1); }), quadText) << count;
        EXPECT_EQ(qp->_points.size(), static_cast<std::size_t>(count));
    }
    // Two points make the factory throw. It must do so before marking the object or listing the
    // tween, as no tween would be left to undo either.
    object->set_immovable(false);
    EXPECT_EQ(thrownText([&] { VorTween::quadPath(object, points({{0, 0}, {1, 1}}), 1); }), quadText);
    EXPECT_FALSE(object->immovable);  // a factory that throws leaves the object as it was
    EXPECT_TRUE(manager->tweens().empty());
}

// Lengths of zero, control points on an end and repeated points all bring divisions by zero within
// reach, and a single NaN would stay in the object's position. Each row must keep the duration and
// the positions finite and still end exactly on its last point.
TEST_F(MotionTest, DegenerateCasesStayFinite) {
    struct Row {
        const char* name;
        std::function<Ref<Motion>()> make;
        double endX, endY;
    };
    const Row rows[] = {
        {"zero-length line by speed", [&] { return VorTween::linearMotion(object, 5, 5, 5, 5, 10, false); }, 5, 5},
        {"quad control at the middle", [&] { return VorTween::quadMotion(object, 0, 0, 50, 0, 100, 0, 10, false); },
         100, 0},
        {"quad control on the start", [&] { return VorTween::quadMotion(object, 0, 0, 0, 0, 30, 40, 10, false); }, 30,
         40},
        {"quad control on the end", [&] { return VorTween::quadMotion(object, 0, 0, 30, 40, 30, 40, 10, false); }, 30,
         40},
        {"quad turning back", [&] { return VorTween::quadMotion(object, 0, 0, 200, 0, 100, 0, 10, false); }, 100, 0},
        {"all points equal", [&] { return VorTween::quadMotion(object, 7, 7, 7, 7, 7, 7, 10, false); }, 7, 7},
        {"path of no length", [&] { return VorTween::linearPath(object, points({{3, 4}, {3, 4}, {3, 4}}), 1); }, 3, 4},
        {"path of no length by speed",
         [&] { return VorTween::linearPath(object, points({{3, 4}, {3, 4}}), 2, false); }, 3, 4},
        {"quad path of no length",
         [&] { return VorTween::quadPath(object, points({{1, 1}, {1, 1}, {1, 1}}), 1); }, 1, 1},
        {"quad path of no length by speed",
         [&] { return VorTween::quadPath(object, points({{1, 1}, {1, 1}, {1, 1}}), 3, false); }, 1, 1},
        {"path with a repeated point", [&] { return VorTween::linearPath(object, points({{0, 0}, {0, 0}, {10, 0}}), 1); },
         10, 0},
    };
    for (const Row& row : rows) {
        object = runtime::make<VorObject>();
        Ref<Motion> m = row.make();
        EXPECT_TRUE(std::isfinite(m->duration)) << row.name;
        // The limit keeps a tween that fails to finish from looping forever. It allows 25 s; the
        // longest row, the quad turning back, is 500 / 3 long and at speed 10 takes about 16.7 s.
        for (int i = 0; i < 100 && !manager->tweens().empty(); ++i) {
            step(0.25);
            EXPECT_TRUE(std::isfinite(object->x) && std::isfinite(object->y)) << row.name;
        }
        expectAt(row.endX, row.endY, row.name);
        EXPECT_FALSE(object->immovable) << row.name;
        manager->clear();
    }
    // Out to 400/3 and back to 100.
    EXPECT_NEAR(QuadMotion::arcLength(0, 0, 200, 0, 100, 0), 500.0 / 3, 1e-2);
}

// A delay of 3 s and a duration of 1 s end the tween at 4 s. At 1.5 s the clock is already past
// the duration alone, and the tween must still be listed.
TEST_F(MotionTest, ZeroLengthMoveWaitsForItsDelay) {
    auto m = VorTween::linearMotion(object, 5, 5, 5, 5, 1, true, options({{"startDelay", Value(3)}}));
    step(1.5);
    EXPECT_TRUE(listed(m));  // the end test counts the delay
    step(1.5);
    EXPECT_TRUE(listed(m));
    step(1.0);
    EXPECT_FALSE(listed(m));
    expectAt(5, 5, "zero-length move");
}

// Dividing a length by these speeds gives an infinite, negative, NaN or zero duration. Each motion
// must refuse them before changing itself, its object or the manager.
TEST_F(MotionTest, SpeedsThatGiveNoDurationAreRefused) {
    for (double speed : std::vector<double>{0.0, -2.0, std::nan(""), INFINITY}) {
        object->set_immovable(false);
        auto line = runtime::make<LinearMotion>(Value(), manager);
        // A valid move first, so the refused one has known values that it could overwrite.
        line->setMotion(1, 2, 3, 4, 1);
        // Expects a runtime::Error whose message names the motion class. The wrong point counts
        // above arrive as a ThrownValue instead, so thrownText() is not used here.
        auto fail = [&](const std::function<void()>& body, const char* motion) {
            try {
                body();
                ADD_FAILURE() << motion << " accepted speed " << speed;
            } catch (const runtime::Error& e) {
                EXPECT_NE(e.message().find(motion), std::string::npos) << e.message();
            }
        };
        fail([&] { line->setMotion(0, 0, 10, 0, speed, false); }, "LinearMotion");
        EXPECT_EQ(line->_fromX, 1);  // unchanged
        fail([&] { VorTween::quadMotion(object, 0, 0, 1, 1, 2, 0, speed, false); }, "QuadMotion");
        fail([&] { VorTween::circularMotion(object, 0, 0, 5, 0, true, speed, false); }, "CircularMotion");
        fail([&] { VorTween::linearPath(object, points({{0, 0}, {1, 0}}), speed, false); }, "LinearPath");
        fail([&] { VorTween::quadPath(object, points({{0, 0}, {1, 0}, {2, 0}}), speed, false); }, "QuadPath");
        EXPECT_FALSE(object->immovable);
    }
    // Also shows that a motion constructed directly, as `line` is, does not enter the manager's
    // list; the factories do that.
    EXPECT_TRUE(manager->tweens().empty());
}

// The tween must not keep its object alive. Once the test drops the last strong reference,
// object() gives null and the motion runs on to its end without placing anything.
TEST_F(MotionTest, ObjectHeldWeaklyAndOptional) {
    auto m = VorTween::linearMotion(object, 0, 0, 10, 0, 1);
    step(0.5);
    object = nullptr;  // dropped during the run
    step(0.25);
    EXPECT_EQ(m->object(), nullptr);
    step(0.5);
    EXPECT_TRUE(manager->tweens().empty());

    // A path without an object still computes its own x and y: half of 4 pixels after half a
    // second is 2.
    auto none = VorTween::linearPath(nullptr, points({{0, 0}, {4, 0}}), 1);
    none->setObject(nullptr);
    step(0.5);
    EXPECT_EQ(none->x, 2);
    step(1);
    EXPECT_TRUE(manager->tweens().empty());
}

// The factories must be reachable by name in two ways: on the VorTween class, and on a manager,
// which then owns the tween it makes. The rows leave out the trailing arguments, so the duration
// of 1 checked below is the default filled in by the call.
TEST_F(MotionTest, FactoriesAndFieldsByName) {
    voruda::tweens::registerTweenClasses();
    Value cls(&runtime::ClassRegistry::require("voruda.tweens.VorTween"));
    Value obj(object);
    Value pts = runtime::toValue(points({{0, 0}, {10, 0}, {10, 30}}));
    struct Row {
        const char* factory;
        runtime::Values args;
        const char* className;
    };
    const Row rows[] = {
        {"linearMotion", {obj, Value(0), Value(0), Value(10), Value(0)}, "voruda.tweens.motion.LinearMotion"},
        {"quadMotion", {obj, Value(0), Value(0), Value(5), Value(5), Value(10), Value(0)}, "voruda.tweens.motion.QuadMotion"},
        {"cubicMotion", {obj, Value(0), Value(0), Value(1), Value(1), Value(2), Value(2), Value(3), Value(3)},
         "voruda.tweens.motion.CubicMotion"},
        {"circularMotion", {obj, Value(0), Value(0), Value(5), Value(90), Value(true)}, "voruda.tweens.motion.CircularMotion"},
        {"linearPath", {obj, pts}, "voruda.tweens.motion.LinearPath"},
        {"quadPath", {obj, pts}, "voruda.tweens.motion.QuadPath"},
    };
    for (const Row& row : rows) {
        Value t = runtime::Reflect::callMethod(cls, row.factory, row.args);
        ASSERT_TRUE(t.asObject()) << row.factory;
        EXPECT_EQ(t.asObject()->classInfo().name(), row.className);
        EXPECT_EQ(t.as<VorTween>()->duration, 1.0) << row.factory;
        EXPECT_EQ(runtime::Reflect::getProperty(t, "_object"), obj) << row.factory;
        EXPECT_NE(runtime::ClassRegistry::find(row.className), nullptr);
        Value again = runtime::Reflect::callMethod(Value(manager), row.factory, row.args);
        EXPECT_EQ(again.as<VorTween>()->manager(), manager);
    }
    // Reading "distance" by name goes through the getter, which measures the 30 by 40 line as 50;
    // the raw field would still hold -1.
    Value line = runtime::Reflect::callMethod(cls, "linearMotion", {obj, Value(0), Value(0), Value(30), Value(40)});
    EXPECT_EQ(runtime::Reflect::getProperty(line, "distance"), Value(50.0));
    runtime::Reflect::setProperty(line, "_object", Value(runtime::make<VorPoint>()));
    EXPECT_EQ(runtime::Reflect::getProperty(line, "_object"), Value());  // not an engine object
}

}  // namespace
