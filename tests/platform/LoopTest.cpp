/*
 * Drives the frame loop with a fake clock, so that each test decides how much time passes between
 * two polls. A poll runs the hooks, and when a frame is due it also sends the frame event, renders
 * and returns true. Clock and hooks are set on Loop itself and not on one loop, so each test ends
 * with a reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Loop.h"
#include "platform/display/Stage.h"
#include "tests/support/FakeClock.h"

using namespace platform;
using platform::events::Event;

namespace {

class LoopFixture : public ::testing::Test {
protected:
    void SetUp() override { Loop::setClock(clock.function()); }
    void TearDown() override { Loop::reset(); }
    testsupport::FakeClock clock;
};

TEST_F(LoopFixture, HooksRunEveryPassThenFrameThenRender) {
    auto stage = runtime::make<display::Stage>(10, 10);
    Loop loop(stage);
    std::vector<std::string> calls;
    int id = Loop::addPollHook([&] { calls.push_back("hook"); });
    stage->addEventListener(Event::ENTER_FRAME, [&](Event&) { calls.push_back("frame"); });
    loop.setRenderFunction([&](display::Stage&) { calls.push_back("render"); });
    EXPECT_TRUE(loop.poll());
    clock.advance(10);
    EXPECT_FALSE(loop.poll());
    // One frame lasts 16.67 ms, so 6.67 ms are left after 10. The next 7 make it due.
    EXPECT_NEAR(loop.timeToNextFrame(), 1000.0 / 60 - 10, 1e-9);
    clock.advance(7);
    EXPECT_TRUE(loop.poll());
    Loop::removePollHook(id);
    // Adds nothing to the list: the hook is gone and no frame is due.
    loop.poll();
    EXPECT_EQ(calls, (std::vector<std::string>{"hook", "frame", "render", "hook", "hook", "frame", "render"}));
}

TEST_F(LoopFixture, KeepsTheAverageRateButDoesNotCatchUpAfterAStall) {
    auto stage = runtime::make<display::Stage>(10, 10);
    Loop loop(stage);
    int frames = 0;
    for (int ms = 0; ms < 1000; ++ms, clock.advance(1)) frames += loop.poll();
    EXPECT_EQ(frames, 60);
    clock.advance(500);
    EXPECT_TRUE(loop.poll());
    // The 500 ms would hold 30 frames, but one is run and the next is a full interval away.
    EXPECT_FALSE(loop.poll());
    EXPECT_NEAR(loop.timeToNextFrame(), 1000.0 / 60, 1e-9);
}

TEST_F(LoopFixture, HooksAddedOrRemovedByAHook) {
    std::vector<std::string> calls;
    int second = 0;
    Loop::addPollHook([&] {
        calls.push_back("first");
        // The variable is captured by reference, so the hook sees the id assigned after it was
        // added. A hook removed during a run is skipped, and one added waits for the next run.
        Loop::removePollHook(second);
        Loop::addPollHook([&] { calls.push_back("added"); });
    });
    second = Loop::addPollHook([&] { calls.push_back("second"); });
    Loop::runPollHooks();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

}  // namespace
