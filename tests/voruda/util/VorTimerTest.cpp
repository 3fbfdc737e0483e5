#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "voruda/VorG.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/util/TimerClasses.h"
#include "voruda/util/VorTimer.h"
#include "voruda/util/VorTimerManager.h"

using runtime::Function;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using runtime::Values;
using voruda::VorG;
using voruda::util::VorTimer;
using voruda::util::VorTimerManager;

namespace {

class VorTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        VorG::initStatics();
        VorTimer::resetStatics();
        manager = make<VorTimerManager>();
    }
    void TearDown() override {
        manager->destroy();
        VorTimer::resetStatics();
    }

    Ref<VorTimer> timer() { return make<VorTimer>(manager); }

    // A callback that appends `name` to the log each time it runs, then runs `then`.
    Ref<Function> note(const std::string& name, std::function<void()> then = {}) {
        return Function::make([this, name, then](const Values& args) {
            EXPECT_EQ(args.size(), 1u);
            log += name + " ";
            if (then) then();
            return Value();
        });
    }

    Ref<VorTimerManager> manager;
    std::string log;
};

}  // namespace

TEST_F(VorTimerTest, DefaultStartRunsOneLoopOfOneSecondThenLeaves) {
    auto t = timer();
    t->start(1, note("t"));
    EXPECT_EQ(manager->timers().size(), 1u);
    manager->update(0.5);
    EXPECT_EQ(log, "");
    EXPECT_DOUBLE_EQ(t->get_progress(), 0.5);
    EXPECT_DOUBLE_EQ(t->get_timeLeft(), 0.5);
    manager->update(0.5);
    EXPECT_EQ(log, "t ");
    EXPECT_TRUE(t->finished);
    EXPECT_FALSE(t->active);
    EXPECT_FALSE(t->_inManager);
    EXPECT_TRUE(manager->timers().empty());
    manager->update(5);
    EXPECT_EQ(log, "t ");
}

TEST_F(VorTimerTest, SeveralLoopsInOneStepGiveOneCallback) {
    auto t = timer();
    t->start(0.1, note("t"), 3);
    manager->update(0.35);
    EXPECT_EQ(t->get_elapsedLoops(), 3);
    EXPECT_EQ(t->get_loopsLeft(), 0);
    EXPECT_NEAR(t->_timeCounter, 0.05, 1e-12);
    EXPECT_EQ(log, "t ");
    EXPECT_TRUE(t->finished);
    EXPECT_TRUE(manager->timers().empty());
}

TEST_F(VorTimerTest, NegativeArgumentsCountAsMagnitudes) {
    auto t = timer();
    t->start(-2, note("t"), -3);
    EXPECT_DOUBLE_EQ(t->time, 2);
    EXPECT_EQ(t->loops, 3);
    for (int i = 0; i < 8; ++i) manager->update(1);
    EXPECT_EQ(log, "t t t ");
}

TEST_F(VorTimerTest, EndlessTimerCallsEachLoopAndSurvivesCompleteAll) {
    auto t = timer();
    t->start(0.5, note("t"), 0);
    for (int i = 0; i < 4; ++i) manager->update(0.25);
    EXPECT_EQ(log, "t t ");
    manager->completeAll();
    EXPECT_EQ(log, "t t ");
    EXPECT_TRUE(t->active);
    EXPECT_FALSE(t->finished);
    EXPECT_EQ(manager->timers().size(), 1u);
}

TEST_F(VorTimerTest, ZeroLengthEndlessTimerEndsOneLoopPerStep) {
    auto t = timer();
    t->start(0, note("t"), 0);
    manager->update(1.0 / 60);
    manager->update(1.0 / 60);
    EXPECT_EQ(t->get_elapsedLoops(), 2);
    EXPECT_EQ(log, "t t ");
    EXPECT_DOUBLE_EQ(t->get_progress(), 0);
}

TEST_F(VorTimerTest, CompleteAllRunsEachRemainingLoopWithItsCallback) {
    struct Case {
        double time;
        double counted;  // time counted before completeAll
        int32_t loops;
        int32_t endedBefore;
    };
    // 0.0063 + (0.3 - 0.0063) falls short of 0.3 in doubles: adding the time left would end no
    // loop on that pass.
    const Case cases[] = {{0.3, 0.1, 4, 0}, {0.3, 0.0063, 2, 0}, {0.45, 0.0315, 3, 0}, {1, 2.5, 4, 2}};
    for (const Case& c : cases) {
        log.clear();
        auto t = timer();
        t->start(c.time, note("t"), c.loops);
        manager->update(c.counted);
        ASSERT_EQ(t->get_elapsedLoops(), c.endedBefore);
        log.clear();
        manager->completeAll();
        std::string expected;
        for (int32_t i = c.endedBefore; i < c.loops; ++i) expected += "t ";
        EXPECT_EQ(log, expected) << c.time << " " << c.counted;
        EXPECT_TRUE(t->finished);
        EXPECT_FALSE(t->_inManager);
    }
    EXPECT_TRUE(manager->timers().empty());
}

// A callback that stops its timer or starts it again (even as an endless one) ends the
// completion after that callback; the timer is left as the callback left it.
TEST_F(VorTimerTest, CompleteAllEndsWhenACallbackStopsOrRestartsItsTimer) {
    struct Case {
        const char* name;
        void (*inCallback)(VorTimer&);
        bool active;
        int32_t loops;
    };
    const Case cases[] = {
        {"restarted endless", [](VorTimer& t) { t.start(1, t.onComplete, 0); }, true, 0},
        {"restarted with loops", [](VorTimer& t) { t.start(1, t.onComplete, 3); }, true, 3},
        {"reset", [](VorTimer& t) { t.reset(); }, true, 3},
        {"deactivated", [](VorTimer& t) { t.active = false; }, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto t = timer();
        // Held plainly: the timer's own callback must not own it.
        VorTimer* raw = t.get();
        t->start(1, note("t", [raw, &c] { c.inCallback(*raw); }), 3);
        manager->completeAll();
        EXPECT_EQ(log, "t ");
        EXPECT_EQ(t->active, c.active);
        EXPECT_FALSE(t->finished);
        EXPECT_EQ(t->loops, c.loops);
        EXPECT_EQ(t->get_elapsedLoops(), c.active ? 0 : 1);
        t->cancel();
    }
}

TEST_F(VorTimerTest, CallbacksThatCancelOrStartTimers) {
    auto a = timer();
    auto b = timer();
    auto c = timer();
    a->start(1, note("a", [&] {
                 b->cancel();
                 c->start(0.5, note("c"));
             }));
    b->start(1, note("b"), 2);
    manager->update(1);
    // b's loop had ended before a cancelled it, but cancelled it calls nothing; c was started
    // after the counting pass.
    EXPECT_EQ(log, "a ");
    EXPECT_TRUE(b->finished);
    EXPECT_DOUBLE_EQ(c->_timeCounter, 0);
    ASSERT_EQ(manager->timers().size(), 1u);
    EXPECT_EQ(manager->timers()[0], c);
    manager->update(0.5);
    EXPECT_EQ(log, "a c ");
}

// Timers only the manager holds: cancelling each from forEach (or from another's callback)
// lets the list go of it while the walk goes on; every timer is reached once.
TEST_F(VorTimerTest, ForEachAndCallbacksCancelTimersOnlyTheManagerHolds) {
    for (int i = 0; i < 4; ++i) timer()->start(1, note("t"), 0);
    int visited = 0;
    manager->forEach([&](const Ref<VorTimer>& t) {
        ++visited;
        t->cancel();
        log += t->finished ? "" : "running ";
    });
    EXPECT_EQ(visited, 4);
    EXPECT_TRUE(manager->timers().empty());

    // Cancelled through the list's own entry: the list lets go of it during the cancel.
    std::weak_ptr<VorTimer> listed = timer()->start(1, note("t"), 0);
    manager->timers().front()->cancel();
    EXPECT_TRUE(listed.expired());
    EXPECT_TRUE(manager->timers().empty());

    // Its loop ended through the list's own entry, by a callback that cancels it: the list lets
    // go of it during the callback.
    log.clear();
    std::weak_ptr<VorTimer> ticking;
    ticking = timer()->start(1,
                             note("l",
                                  [&] {
                                      if (auto t = ticking.lock()) t->cancel();
                                  }),
                             0);
    manager->timers().front()->onLoopFinished();
    EXPECT_TRUE(ticking.expired());
    EXPECT_EQ(log, "l ");

    // The first to call back cancels the rest: none of them calls back, and none is passed over
    // by the step (a removal moves the last timer into the gap).
    std::vector<std::weak_ptr<VorTimer>> all;
    for (int i = 0; i < 4; ++i)
        all.push_back(timer()->start(1, note(std::to_string(i), [&] {
            for (const auto& weak : all)
                if (auto other = weak.lock(); other && other->active) other->cancel();
        })));
    log.clear();
    manager->update(1);
    EXPECT_EQ(log, "0 ");
    EXPECT_TRUE(manager->timers().empty());
    for (const auto& weak : all) EXPECT_TRUE(weak.expired());
}

TEST_F(VorTimerTest, RemovalMovesTheLastTimerIntoTheGap) {
    std::vector<Ref<VorTimer>> t;
    for (int i = 0; i < 4; ++i) t.push_back(timer()->start(1, nullptr, 0));
    t[1]->cancel();
    EXPECT_EQ(manager->timers(), (std::vector<Ref<VorTimer>>{t[0], t[3], t[2]}));
    // Starting a running timer again does not add it twice.
    t[0]->start(2);
    EXPECT_EQ(manager->timers().size(), 3u);
}

TEST_F(VorTimerTest, StateSwitchClearsAndAKeptTimerCanStartAgain) {
    auto kept = timer();
    kept->start(1, note("kept"));
    VorG::signals->stateSwitched->dispatch0();
    EXPECT_TRUE(manager->timers().empty());
    EXPECT_TRUE(kept->active);
    EXPECT_FALSE(kept->_inManager);
    manager->update(1);
    EXPECT_EQ(log, "");
    kept->start(1, note("kept"));
    EXPECT_EQ(manager->timers().size(), 1u);
    manager->update(1);
    EXPECT_EQ(log, "kept ");
}

TEST_F(VorTimerTest, DestroyedManagerNoLongerListensToStateSwitches) {
    auto other = make<VorTimerManager>();
    auto t = make<VorTimer>(other)->start(1);
    other->destroy();
    EXPECT_FALSE(other->exists);
    EXPECT_FALSE(t->_inManager);
    t->start(1);
    VorG::signals->stateSwitched->dispatch0();
    EXPECT_EQ(other->timers().size(), 1u);
    other->clear();
}

TEST_F(VorTimerTest, DestroySilencesWithoutStoppingAndCancelStops) {
    auto silenced = timer();
    silenced->start(1, note("silenced"), 2);
    silenced->destroy();
    manager->update(1);
    EXPECT_EQ(log, "");
    EXPECT_EQ(silenced->get_elapsedLoops(), 1);
    manager->update(1);
    EXPECT_TRUE(silenced->finished);
    EXPECT_TRUE(manager->timers().empty());

    auto stopped = timer();
    stopped->start(1, note("stopped"));
    stopped->cancel();
    EXPECT_TRUE(stopped->finished);
    EXPECT_FALSE(stopped->active);
    manager->update(1);
    EXPECT_EQ(log, "");
}

TEST_F(VorTimerTest, ResetRestartsWithCallbackAndLoops) {
    auto t = timer();
    t->start(1, note("t"), 2);
    manager->update(1.5);
    t->reset();
    EXPECT_DOUBLE_EQ(t->time, 1);
    EXPECT_EQ(t->get_elapsedLoops(), 0);
    t->reset(0.25);
    for (int i = 0; i < 3; ++i) manager->update(0.25);
    EXPECT_EQ(log, "t t t ");
    EXPECT_TRUE(t->finished);
}

TEST_F(VorTimerTest, ManagerMadeByDefaultIsTheGlobalOneAtThatMoment) {
    EXPECT_EQ(make<VorTimer>()->manager(), nullptr);
    VorTimer::globalManager = manager;
    auto t = make<VorTimer>();
    VorTimer::globalManager = nullptr;
    EXPECT_EQ(t->manager(), manager);
    EXPECT_FALSE(manager->visible);
    // A timer without a manager still runs when updated directly.
    auto loose = make<VorTimer>()->start(1);
    loose->update(1);
    EXPECT_TRUE(loose->finished);
}

TEST_F(VorTimerTest, ReachableByName) {
    voruda::util::registerTimerClasses();
    auto t = runtime::cast<VorTimer>(runtime::ClassRegistry::require("voruda.util.VorTimer").create({Value(manager)}));
    ASSERT_TRUE(t);
    EXPECT_TRUE(runtime::ClassRegistry::find("voruda.util.VorTimerManager"));
    t->callMethod("start", {Value(2.0), Value(note("t")), Value(1)});
    manager->callMethod("update", {Value(0.5)});
    EXPECT_DOUBLE_EQ(t->getProperty("progress").asFloat(), 0.25);
    EXPECT_DOUBLE_EQ(t->getProperty("timeLeft").asFloat(), 1.5);
    EXPECT_DOUBLE_EQ(t->getProperty("elapsedTime").asFloat(), 0.5);
    EXPECT_EQ(t->getProperty("loopsLeft").asInt(), 1);
    EXPECT_EQ(t->getProperty("manager").asObject(), manager);
    EXPECT_TRUE(t->getField("_inManager").asBool());
    manager->callMethod("completeAll");
    EXPECT_EQ(log, "t ");
    EXPECT_TRUE(VorTimer::staticClassInfo().findStatic("globalManager"));
}
