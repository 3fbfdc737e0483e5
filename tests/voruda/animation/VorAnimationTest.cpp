/*
 * Drives single animations by hand, with a controller that has no sprite, and checks how play,
 * update and the frame setters move the list position, the frame index and the timer. The fixture
 * supplies that controller, records each finish report by name and seeds the shared random
 * generator. Tests build an animation, start it, then feed it elapsed time or assign positions and
 * compare the public fields. Two numbers must be kept apart: curFrame is a position in the list,
 * while curIndex is the entry shown from it. The seed must be set again before a random pick if
 * earlier draws could have moved the generator on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/animation/VorAnimation.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/math/VorRandom.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::animation::VorAnimation;
using voruda::animation::VorAnimationController;

namespace {

constexpr int32_t kSeed = 4242;

// Animations of a controller without a sprite, whose finish reports are recorded.
class VorAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        VorG::initStatics();
        // A known seed makes a random frame predictable: firstDraw repeats the same draw on a
        // generator of its own.
        VorG::random = make<voruda::math::VorRandom>(kSeed);
        controller = make<VorAnimationController>(nullptr);
        // The callback captures the fixture, so it must not run after the fixture is gone. A
        // report without a name is kept as "<null>" and still counts.
        controller->finishCallback = [this](const std::optional<std::string>& name) {
            finishes.push_back(name.value_or("<null>"));
        };
    }
    void TearDown() override {
        controller->destroy();
        VorG::initStatics();
    }

    Ref<VorAnimation> anim(std::vector<int32_t> frames, int32_t rate = 10, bool looped = true) {
        return make<VorAnimation>(controller, std::string("walk"),
                                  std::make_shared<std::vector<int32_t>>(std::move(frames)), rate,
                                  looped);
    }
    // Just over one delay, so every call takes exactly one step.
    static void step(VorAnimation& a) { a.update(a.delay * 1.0001); }

    Ref<VorAnimationController> controller;
    std::vector<std::string> finishes;
};

// The value the fixture's generator draws first for a bounded int.
int32_t firstDraw(int32_t min, int32_t max) {
    // A new generator leaves the shared one where it is. The result matches the animation's pick
    // only if that pick is the first draw since seeding and uses the same bounds.
    return make<voruda::math::VorRandom>(kSeed)->int_(min, max);
}

}  // namespace

TEST_F(VorAnimationTest, NewAnimationStandsStill) {
    auto a = anim({3, 4, 5});
    EXPECT_TRUE(a->finished);
    EXPECT_TRUE(a->paused);
    EXPECT_FALSE(a->reversed);
    // One second is ten delays at the default rate, so an animation that ran at all would move.
    // The index stays 0 although the list starts at 3, because no entry has been shown yet.
    a->update(1.0);
    EXPECT_EQ(a->curIndex, 0);
    EXPECT_EQ(a->curFrame, 0);
    EXPECT_EQ(a->_frameTimer, 0);
    EXPECT_TRUE(finishes.empty());
}

TEST_F(VorAnimationTest, StepsThroughItsFrames) {
    struct Case {
        const char* label;
        bool looped;
        bool reversed;
        std::vector<int32_t> shown;  // at play, then after each step
        bool finished;
        std::size_t finishReports;
    };
    // The one-shot rows run past their end: forwards, play shows 3, two steps reach 5, and two
    // more leave it there. The single report shows that updates after the finish do not report
    // again.
    const Case cases[] = {
        {"looped forwards", true, false, {3, 4, 5, 3, 4}, false, 0},
        {"once forwards", false, false, {3, 4, 5, 5, 5}, true, 1},
        {"once reversed", false, true, {5, 4, 3, 3, 3}, true, 1},
        {"looped reversed", true, true, {5, 4, 3, 5, 4}, false, 0},
    };
    for (const Case& c : cases) {
        finishes.clear();
        auto a = anim({3, 4, 5}, 10, c.looped);
        a->play(true, c.reversed);
        std::vector<int32_t> shown{a->curIndex};
        // The length of the expected list sets the number of steps: five entries mean play and
        // four steps.
        for (std::size_t i = 1; i < c.shown.size(); ++i) {
            step(*a);
            shown.push_back(a->curIndex);
        }
        EXPECT_EQ(shown, c.shown) << c.label;
        EXPECT_EQ(a->finished, c.finished) << c.label;
        EXPECT_EQ(finishes.size(), c.finishReports) << c.label;
    }
}

TEST_F(VorAnimationTest, FrameAssignment) {
    // A negative play-order position shows a random entry; past the end of a one-shot
    // animation shows its end entry; outside the list shows frame index 0.
    struct Case {
        const char* label;
        bool looped;
        bool reversed;
        int32_t position;
        int32_t curFrame;
        int32_t curIndex;
        bool finished;
    };
    const int32_t random = firstDraw(0, 2);
    // Entries are 10 plus their position, so a mix-up of position and index shows at once.
    const int32_t randomIndex = 10 + random;
    // Positions are in play order, so a reversed one is taken from the end, here 2 minus the
    // position. Thus 3 becomes -1 and picks at random, while -4 becomes 6, which is past the end
    // and finishes a one-shot animation at position 0.
    const Case cases[] = {
        {"negative", true, false, -1, random, randomIndex, false},
        {"reversed beyond the start", true, true, 3, random, randomIndex, false},
        {"one-shot past the end", false, false, 5, 2, 12, true},
        {"reversed one-shot past the end", false, true, -4, 0, 10, true},
        {"looped beyond the list", true, false, 7, 7, 0, false},
        {"inside", false, false, 1, 1, 11, false},
    };
    for (const Case& c : cases) {
        VorG::random = make<voruda::math::VorRandom>(kSeed);
        auto a = anim({10, 11, 12}, 10, c.looped);
        a->play(true, c.reversed);
        // Cleared after play, so that only reports from the assignment are counted.
        finishes.clear();
        a->set_curFrame(c.position);
        EXPECT_EQ(a->curFrame, c.curFrame) << c.label;
        EXPECT_EQ(a->curIndex, c.curIndex) << c.label;
        EXPECT_EQ(a->finished, c.finished) << c.label;
        EXPECT_EQ(finishes.size(), c.finished ? 1u : 0u) << c.label;
    }
}

TEST_F(VorAnimationTest, FinishReportedOnEveryAssignmentWhileFinished) {
    auto a = anim({3, 4, 5});
    a->stop();
    a->set_curFrame(1);
    a->set_curFrame(2);
    EXPECT_EQ(finishes, (std::vector<std::string>{"walk", "walk"}));

    struct Case {
        const char* label;
        bool reversed;
        bool useFinish;
        int32_t curFrame;
    };
    for (Case c : {Case{"reset", false, false, 0}, Case{"reset reversed", true, false, 2},
                   Case{"finish", false, true, 2}, Case{"finish reversed", true, true, 0}}) {
        finishes.clear();
        auto b = anim({3, 4, 5});
        // Starting in the middle makes both reset and finish move the position. For a reversed
        // animation the ends swap: reset goes to 2 and finish to 0.
        b->play(true, c.reversed, 1);
        c.useFinish ? b->finish() : b->reset();
        EXPECT_TRUE(b->finished && b->paused) << c.label;
        EXPECT_EQ(b->curFrame, c.curFrame) << c.label;
        EXPECT_EQ(finishes.size(), 1u) << c.label;
    }
}

TEST_F(VorAnimationTest, PlayWithAndWithoutForce) {
    auto a = anim({3, 4, 5});
    a->play();
    step(*a);
    a->pause();
    a->update(a->delay * 0.5);
    // The step before the pause left about 0.00001 s on the timer, and the paused update adds
    // nothing. Because this is not zero, the later comparison can tell a kept timer from a cleared
    // one.
    double timer = a->_frameTimer;
    // Without force and in the same direction, an unfinished animation only resumes; the requested
    // start position 2 is ignored.
    a->play(false, false, 2);
    EXPECT_FALSE(a->paused);
    EXPECT_EQ(a->curFrame, 1);
    EXPECT_EQ(a->_frameTimer, timer);

    a->play(true, false, 2);
    EXPECT_EQ(a->curFrame, 2);
    EXPECT_EQ(a->_frameTimer, 0);

    // A request in the other direction restarts even without force; reversed starts count from the
    // end.
    a->play(false, true, 0);
    EXPECT_TRUE(a->reversed);
    EXPECT_EQ(a->curIndex, 5);
    a->play(true, true, 1);
    EXPECT_EQ(a->curIndex, 4);

    // A start past the list is brought back to the last position, whereas a negative one picks at
    // random.
    a->play(true, false, 10);
    EXPECT_EQ(a->curFrame, 2);
    VorG::random = make<voruda::math::VorRandom>(kSeed);
    a->play(true, false, -1);
    EXPECT_EQ(a->curFrame, firstDraw(0, 2));

    a->restart();
    EXPECT_EQ(a->curFrame, 0);
    EXPECT_FALSE(a->finished || a->paused);
}

TEST_F(VorAnimationTest, UpdateTimerIsStrictAndTakesSeveralSteps) {
    auto a = anim({0, 1, 2, 3, 4, 5, 6}, 4);
    ASSERT_EQ(a->delay, 0.25);
    a->play();
    // The timer now equals the delay, which is not enough for a step, but the time is kept and
    // counts towards the next update.
    a->update(0.25);
    EXPECT_EQ(a->curFrame, 0);
    a->update(0.25 * 2.5);  // 3.5 delays in all
    EXPECT_EQ(a->curFrame, 3);
    // 0.25 + 0.625 = 0.875, less three delays of 0.25, leaves 0.125. These values are exact in
    // binary, so rounding cannot blur the strict comparison.
    EXPECT_DOUBLE_EQ(a->_frameTimer, 0.125);

    // A step of no finite length takes no time, so a looped animation cannot spin for ever.
    for (double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        a->update(bad);
        EXPECT_EQ(a->curFrame, 3);
        EXPECT_DOUBLE_EQ(a->_frameTimer, 0.125);
    }
}

// A delay or timer written directly that no step can bring down (a delay below zero or too
// small to move the timer, a timer past every number) leaves the frame where it is: the step
// ends, and a sound delay written back afterwards steps again.
TEST_F(VorAnimationTest, AStepThatCannotMoveTheTimerLeavesTheFrame) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double delay, timer;
    };
    // Taking off a negative delay would raise the timer, 1.0 less the smallest double is still
    // 1.0, and infinity less 0.25 is still infinity. A loop that waited for the timer to fall
    // would not end.
    for (const Case c : {Case{-0.1, 0}, Case{-inf, 0}, Case{std::numeric_limits<double>::denorm_min(), 1.0},
                         Case{0.25, inf}, Case{-0.1, inf}}) {
        SCOPED_TRACE(std::to_string(c.delay) + " " + std::to_string(c.timer));
        auto a = anim({0, 1, 2, 3}, 4);
        a->play();
        a->update(0.3);
        ASSERT_EQ(a->curFrame, 1);
        a->delay = c.delay;
        a->_frameTimer = c.timer;
        a->update(0.01);
        EXPECT_EQ(a->curFrame, 1);
        EXPECT_FALSE(a->finished);
        a->delay = 0.25;
        a->_frameTimer = 0;
        a->update(0.3);
        EXPECT_EQ(a->curFrame, 2);
    }
}

TEST_F(VorAnimationTest, EightFramesPerSecondAtSixtyStepsFirstStepsOnTheEighthUpdate) {
    auto a = anim({0, 1, 2}, 8);
    a->play();
    int updates = 0;
    // The limit of 100 makes an animation that never steps fail the test instead of hanging it.
    // The delay is 0.125 s: seven updates give about 0.117 s, eight about 0.133 s.
    while (a->curFrame == 0 && updates < 100) {
        a->update(1.0 / 60);
        ++updates;
    }
    EXPECT_EQ(updates, 8);
}

TEST_F(VorAnimationTest, ZeroFrameRateNeverAdvances) {
    for (int32_t rate : {0, -3}) {
        finishes.clear();
        auto a = anim({3, 4, 5}, rate);
        EXPECT_EQ(a->delay, 0);
        a->play();
        EXPECT_EQ(a->curIndex, 3);
        // Without a positive rate, play shows the first entry and ends finished but not paused, so
        // even ten seconds of update move nothing.
        EXPECT_TRUE(a->finished);
        EXPECT_FALSE(a->paused);
        // Once a play: the frame shown finished reports it, and play adds no second report.
        EXPECT_EQ(finishes.size(), 1u);
        a->update(10);
        EXPECT_EQ(a->curIndex, 3);
        a->play(true);
        EXPECT_EQ(finishes.size(), 2u);
    }
    auto a = anim({1});
    EXPECT_EQ(a->set_frameRate(4), 4);
    EXPECT_EQ(a->delay, 0.25);
    a->set_frameRate(0);
    EXPECT_EQ(a->delay, 0);
}

TEST_F(VorAnimationTest, ReverseKeepsARunningAnimationWhereItIs) {
    auto a = anim({3, 4, 5});
    a->play();
    step(*a);
    a->reverse();
    EXPECT_TRUE(a->reversed);
    EXPECT_EQ(a->curIndex, 4);
    step(*a);
    EXPECT_EQ(a->curIndex, 3);

    auto b = anim({3, 4, 5}, 10, false);
    b->play();
    b->finish();
    // finish left the animation finished and paused; reverse clears both flags and keeps the end
    // entry, so it can run back from there.
    b->reverse();
    EXPECT_FALSE(b->finished || b->paused);
    EXPECT_EQ(b->curIndex, 5);
}

TEST_F(VorAnimationTest, CloneSharesTheListAndStartsStopped) {
    auto a = make<VorAnimation>(controller, std::string("run"),
                                std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{2, 3}),
                                12, false, true, false);
    // Moves the source off its start, so the clone's position 0 proves that playback state is not
    // copied.
    a->play(true, false, 1);
    auto other = make<VorAnimationController>(nullptr);
    auto c = std::dynamic_pointer_cast<VorAnimation>(a->clone(other));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, std::optional<std::string>("run"));
    // Both hold the same list object, so a change to its entries through one is seen by the other.
    EXPECT_EQ(c->frames, a->frames);
    EXPECT_EQ(c->frameRate, 12);
    EXPECT_FALSE(c->looped);
    EXPECT_TRUE(c->flipX);
    EXPECT_FALSE(c->flipY);
    EXPECT_TRUE(c->finished && c->paused);
    EXPECT_EQ(c->curFrame, 0);
    EXPECT_EQ(c->get_parent(), other);
}

TEST_F(VorAnimationTest, DestroyedAnimationIgnoresUpdateAndPlay) {
    auto a = anim({3, 4, 5});
    a->play();
    a->destroy();
    EXPECT_FALSE(a->frames);
    EXPECT_FALSE(a->name);
    EXPECT_FALSE(a->get_parent());
    // With the list gone, each of these calls must do nothing, a second destroy included. The
    // index keeps the last entry shown, 3.
    a->update(1.0);
    a->play(true);
    a->reset();
    a->finish();
    a->destroy();
    EXPECT_EQ(a->curIndex, 3);
    EXPECT_EQ(a->get_numFrames(), 0);
}

TEST_F(VorAnimationTest, SettersReachedByName) {
    auto a = anim({3, 4, 5});
    a->setProperty("frameRate", Value(4));
    EXPECT_EQ(a->delay, 0.25);
    a->setProperty("curFrame", Value(2));
    EXPECT_EQ(a->curIndex, 5);
    // The index may be set to a value that is not in the list; 9 is no entry here.
    a->setProperty("curIndex", Value(9));
    EXPECT_EQ(a->curIndex, 9);
    EXPECT_EQ(a->getProperty("numFrames").asInt(), 3);
    // setField writes the field without running its setter, so the position changes but the index
    // stays 9; setProperty above goes through the setter.
    a->setField("curFrame", Value(0));
    EXPECT_EQ(a->curIndex, 9);
}
