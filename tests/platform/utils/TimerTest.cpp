/*
 * Checks a timer class against a clock the tests control, so no test waits for real time. The
 * fixture installs a clock that reads its own `now`, and `advanceTo` moves that value and then
 * runs the loop's poll hooks once, which is what makes due timers tick. Times are absolute and
 * start at 1000, so a 50 ms timer started first is due at 1050. Events are recorded as strings, so
 * both their order and the count at each event can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Loop.h"
#include "platform/utils/Timer.h"
#include "runtime/Error.h"

using platform::Loop;
using platform::utils::Timer;
using runtime::make;
using runtime::Ref;

namespace {

class TimerTest : public testing::Test {
protected:
    // The lambda reads `now` through `this` at each call, so assigning to the field is enough to
    // move time.
    void SetUp() override { Loop::setClock([this] { return now; }); }
    void TearDown() override {
        Timer::resetAll();
        Loop::reset();
    }

    // Records "<label>:<type>:<count>" for each event of the timer.
    void watch(const Ref<Timer>& timer, const std::string& label) {
        // The listener is stored on the timer, so it captures a raw pointer; capturing the Ref
        // would have the timer hold a reference to itself.
        Timer* raw = timer.get();
        for (const char* type : {Timer::TIMER, Timer::TIMER_COMPLETE})
            timer->addEventListener(type, [this, raw, label](platform::events::Event& e) {
                log.push_back(label + ":" + e.type + ":" + std::to_string(raw->get_currentCount()));
            });
    }
    // One call is one poll: however far `t` jumps, the hooks run a single time.
    void advanceTo(double t) {
        now = t;
        Loop::runPollHooks();
    }

    double now = 1000;
    std::vector<std::string> log;
};

TEST_F(TimerTest, TimersFireInOrderOfDueTimeFromTheLoopHook) {
    // `slow` is started before `fast`, so at 1300 it fires first, although `fast` has already
    // ticked twice by then.
    auto slow = make<Timer>(300.0, 2);
    auto fast = make<Timer>(100.0, 0);
    auto twin = make<Timer>(300.0, 1);
    watch(slow, "slow");
    watch(fast, "fast");
    watch(twin, "twin");
    slow->start();
    fast->start();
    twin->start();
    EXPECT_TRUE(slow->get_running());
    advanceTo(1099);
    EXPECT_TRUE(log.empty());
    advanceTo(1100);
    advanceTo(1200);
    advanceTo(1300);
    // Due together: in the order they were started.
    EXPECT_EQ(log, (std::vector<std::string>{"fast:timer:1", "fast:timer:2", "slow:timer:1", "fast:timer:3",
                                             "twin:timer:1", "twin:timerComplete:1"}));
    EXPECT_FALSE(twin->get_running());
    log.clear();
    // A late poll gives one tick, not a burst, and the next one counts from then.
    advanceTo(1750);
    EXPECT_EQ(log, (std::vector<std::string>{"fast:timer:4", "slow:timer:2", "slow:timerComplete:2"}));
    log.clear();
    advanceTo(1800);
    EXPECT_TRUE(log.empty());
    advanceTo(1850);
    EXPECT_EQ(log, (std::vector<std::string>{"fast:timer:5"}));
}

TEST_F(TimerTest, StopResetRestartAndRun) {
    auto timer = make<Timer>(50.0, 3);
    int runs = 0;
    timer->run = [&] { ++runs; };
    timer->start();
    advanceTo(1050);
    timer->stop();
    advanceTo(1200);
    EXPECT_EQ(timer->get_currentCount(), 1);
    EXPECT_EQ(runs, 1);
    timer->start();  // counts a full delay from now
    advanceTo(1249);
    EXPECT_EQ(runs, 1);
    advanceTo(1250);
    EXPECT_EQ(timer->get_currentCount(), 2);
    timer->reset();
    EXPECT_FALSE(timer->get_running());
    EXPECT_EQ(timer->get_currentCount(), 0);

    // Lowering the total below the count stops a running timer without completing it.
    timer->start();
    advanceTo(1300);
    advanceTo(1350);
    bool completed = false;
    timer->addEventListener(Timer::TIMER_COMPLETE, [&](platform::events::Event&) { completed = true; });
    // The count is 2 here, so a total equal to the count is already enough to stop the timer.
    timer->set_repeatCount(2);
    EXPECT_FALSE(timer->get_running());
    EXPECT_FALSE(completed);

    auto every = Timer::every(2000, [&] { runs += 10; });
    EXPECT_TRUE(every->get_running());
    advanceTo(3350);
    // Four ticks of `timer` (1050, 1250, 1300, 1350) plus one 10 from `every`, started at 1350 and
    // due at 3350.
    EXPECT_EQ(runs, 14);
}

TEST_F(TimerTest, ListenersMayStopAndStartTimersDuringATick) {
    auto a = make<Timer>(100.0);
    auto b = make<Timer>(100.0);
    // Both timers are due at 1100 and `a` started first, so its listener stops `b` within the same
    // pass, before `b` has ticked.
    a->addEventListener(Timer::TIMER, [&](platform::events::Event&) { b->stop(); });
    int bTicks = 0;
    b->addEventListener(Timer::TIMER, [&](platform::events::Event&) { ++bTicks; });
    a->start();
    b->start();
    advanceTo(1100);
    EXPECT_EQ(bTicks, 0);
    EXPECT_FALSE(b->get_running());

    // A timer nobody else holds keeps running while started.
    int ticks = 0;
    {
        auto loose = make<Timer>(10.0, 2);
        loose->addEventListener(Timer::TIMER, [&](platform::events::Event&) { ++ticks; });
        loose->start();
    }
    advanceTo(1110);
    advanceTo(1120);
    advanceTo(1130);
    EXPECT_EQ(ticks, 2);
}

TEST_F(TimerTest, BadDelaysAreRefused) {
    EXPECT_THROW(make<Timer>(-1.0), runtime::Error);
    EXPECT_THROW(make<Timer>(std::nan("")), runtime::Error);
    auto t = make<Timer>(0.0);
    EXPECT_THROW(t->set_delay(INFINITY), runtime::Error);
    // Zero is a valid delay, and a refused `set_delay` leaves the old value in place.
    EXPECT_EQ(t->get_delay(), 0.0);
}

// A run function that gives its timer another one, dropping itself, goes on using its captures.
TEST_F(TimerTest, ARunThatReplacesItselfKeepsRunning) {
    auto timer = make<Timer>(50.0, 2);
    std::string heard;
    // `name` is captured by value and read after the assignment that replaces the running
    // function, so its text must still be alive then.
    const std::string name(64, 'r');
    timer->run = [&, name] {
        timer->run = [&] { heard += "+second"; };
        heard += name;
    };
    timer->start();
    advanceTo(1050);
    advanceTo(1100);
    EXPECT_EQ(heard, name + "+second");
}

}  // namespace
