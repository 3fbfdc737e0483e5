/*
 * Drives flickers, which switch an object's visibility at a fixed interval, through a timer
 * manager advanced one update at a time. The expected step numbers follow from the interval: at 60
 * steps per second, 0.04 s is 2.4 steps. A run ends by completion, which applies the end
 * visibility and calls back, by a stop, which shows the object without calling back, or by a state
 * switch, which applies the end visibility without calling back. Finished instances go to a pool
 * and are used again.
 */
#include "voruda/effects/VorFlicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/util/VorSpriteUtil.h"
#include "voruda/util/VorTimer.h"
#include "voruda/util/VorTimerManager.h"

using runtime::make;
using runtime::Ref;
using voruda::VorG;
using voruda::VorObject;
using voruda::effects::VorFlicker;

namespace {

// Fresh engine statics, a global timer manager stepped by hand at 60 steps per second, and an
// empty flicker pool.
class VorFlickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        VorG::initStatics();
        // Matches the 1 / 60 s that toggles() feeds the manager, and gives the fallback interval
        // when the game time is 0.
        VorG::updateFramerate = 60;
        manager = make<voruda::util::VorTimerManager>();
        voruda::util::VorTimer::globalManager = manager;
        VorFlicker::reset();
        object = make<VorObject>();
    }
    void TearDown() override {
        VorFlicker::reset();
        manager->clear();
        voruda::util::VorTimer::resetStatics();
        VorG::initStatics();
    }

    // Runs `steps` update steps and returns the step numbers (from 1) on which the object's
    // visibility changed.
    std::vector<int> toggles(int steps) {
        std::vector<int> changed;
        for (int i = 1; i <= steps; ++i) {
            bool before = object->visible;
            // Counted before the update, so a progress callback fired inside it reads the number
            // of the running step.
            ++step;
            manager->update(1.0 / 60);
            // Compares only the states before and after the update: a toggle undone by the
            // completion in the same update is missed here, while noteSteps() records it.
            if (object->visible != before) changed.push_back(step);
        }
        return changed;
    }
    // A progress callback noting the step of every toggle.
    VorFlicker::Callback noteSteps() {
        return [this](const Ref<VorFlicker>&) { progressSteps.push_back(step); };
    }

    int step = 0;
    std::vector<int> progressSteps;

    Ref<voruda::util::VorTimerManager> manager;
    Ref<VorObject> object;
};

TEST_F(VorFlickerTest, DefaultFlickerTogglesTwentyFiveTimesAndEndsVisible) {
    auto flicker = VorFlicker::flicker(object, 1, 0.04, true, true, {}, noteSteps());
    ASSERT_TRUE(flicker);
    EXPECT_TRUE(VorFlicker::isFlickering(object));
    // The duration holds 1 / 0.04 = 25 intervals, one toggle each; the odd count leaves the object
    // hidden until completion.
    EXPECT_EQ(flicker->timer->loops, 25);
    auto changes = toggles(60);
    EXPECT_TRUE(VorFlicker::isFlickering(object));
    const bool lastStepChanged = !toggles(1).empty();
    ASSERT_EQ(progressSteps.size(), 25u);
    // Toggles are due at 2.4, 4.8, 7.2 and 9.6, so they fall on steps 3, 5, 8 and 10. The fifth,
    // due at exactly 12, is expected on 13, just as the 25th, due at 60, is on 61.
    EXPECT_EQ(std::vector<int>(progressSteps.begin(), progressSteps.begin() + 6),
              (std::vector<int>{3, 5, 8, 10, 13, 15}));
    EXPECT_EQ(std::vector<int>(progressSteps.end() - 3, progressSteps.end()), (std::vector<int>{56, 58, 61}));
    // The 25th toggle, on update 61, hides the object and the completion shows it again.
    EXPECT_EQ(changes.size(), 24u);
    EXPECT_FALSE(lastStepChanged);
    EXPECT_TRUE(object->visible);
    EXPECT_FALSE(VorFlicker::isFlickering(object));
    // The caller's reference outlives the run, but the instance has dropped its object and timer
    // and gone back to the pool.
    EXPECT_FALSE(flicker->object);
    EXPECT_FALSE(flicker->timer);
    EXPECT_EQ(VorFlicker::_pool().length(), 1);
    EXPECT_TRUE(toggles(30).empty());
}

TEST_F(VorFlickerTest, EndVisibilityFalseLeavesTheObjectHidden) {
    VorFlicker::flicker(object, 0.1, 0.045, false, true, {}, noteSteps());
    // Two toggles (hidden, shown), then the end visibility.
    EXPECT_EQ(toggles(8), (std::vector<int>{3}));
    // 0.045 s is 2.7 steps, so the toggles are due at 2.7 and 5.4, on steps 3 and 6. On 6 the
    // object is shown and hidden again within one update, so toggles() reports only 3.
    EXPECT_EQ(progressSteps, (std::vector<int>{3, 6}));
    EXPECT_FALSE(object->visible);
    EXPECT_FALSE(VorFlicker::isFlickering(object));
}

TEST_F(VorFlickerTest, RestartingAFlickeringObject) {
    std::vector<std::string> log;
    auto completed = [&](const char* name) {
        return [&log, name](const Ref<VorFlicker>&) { log.push_back(name); };
    };
    auto first = VorFlicker::flicker(object, 1, 0.04, true, true, completed("first"));
    toggles(3);
    ASSERT_FALSE(object->visible);

    // Without force the running flicker comes back untouched.
    EXPECT_EQ(VorFlicker::flicker(object, 5, 0.5, false, false, completed("ignored")), first);
    EXPECT_EQ(first->interval, 0.04);
    EXPECT_TRUE(first->endVisibility);
    EXPECT_FALSE(object->visible);

    // With force the old one stops (the object shown, no completion) and, the pool handing
    // back the last instance put in, the same instance starts anew.
    auto firstTimer = first->timer;
    auto second = VorFlicker::flicker(object, 0.1, 0.045, false, true, completed("second"));
    EXPECT_EQ(second, first);
    // Both names refer to one instance, so the timer saved beforehand is what tells the old run
    // from the new.
    EXPECT_NE(second->timer, firstTimer);
    EXPECT_FALSE(firstTimer->active);
    EXPECT_TRUE(object->visible);
    EXPECT_EQ(second->interval, 0.045);
    toggles(10);
    // Ten steps cover the whole second run, which ends on its sixth; the replaced and the ignored
    // callbacks must stay silent.
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

TEST_F(VorFlickerTest, ProgressRunsOnEveryToggleBeforeCompletion) {
    std::vector<std::string> log;
    auto flicker = VorFlicker::flicker(
        object, 0.1, 0.045, true, true,
        [&](const Ref<VorFlicker>& f) { log.push_back("complete " + std::to_string(f->object == object)); },
        [&](const Ref<VorFlicker>& f) { log.push_back("progress " + std::to_string(f->object->visible)); });
    toggles(6);
    // Progress runs after the visibility has changed: hidden, then shown. The 1 after "complete"
    // means the instance still holds its object while the completion runs.
    EXPECT_EQ(log, (std::vector<std::string>{"progress 0", "progress 1", "complete 1"}));
}

TEST_F(VorFlickerTest, StopShowsTheObjectAndSkipsCompletion) {
    int completions = 0;
    VorFlicker::flicker(object, 1, 0.04, false, true, [&](const Ref<VorFlicker>&) { ++completions; });
    toggles(3);
    ASSERT_FALSE(object->visible);
    voruda::util::VorSpriteUtil::stopFlickering(object);
    // The end visibility given was false, so a visible object shows that a stop does not apply it.
    EXPECT_TRUE(object->visible);
    EXPECT_FALSE(voruda::util::VorSpriteUtil::isFlickering(object));
    // 80 more steps go past the point where the run would have completed.
    EXPECT_TRUE(toggles(80).empty());
    EXPECT_EQ(completions, 0);

    auto other = make<VorObject>();
    VorFlicker::stopFlickering(other);
    VorFlicker::stopFlickering(nullptr);
    EXPECT_TRUE(other->visible);
    EXPECT_FALSE(VorFlicker::flicker(nullptr));
}

TEST_F(VorFlickerTest, DurationsBelowOneIntervalFlickerUntilStopped) {
    for (double duration : {0.0, 0.03}) {
        VorFlicker::flicker(object, duration, 0.04);
        // A duration holding no whole interval (0.03 / 0.04) sets no limit on the toggles. 100 /
        // 2.4 = 41.7, so 41 have come due after 100 steps.
        EXPECT_EQ(toggles(100).size(), 41u) << duration;
        EXPECT_TRUE(VorFlicker::isFlickering(object)) << duration;
        VorFlicker::stopFlickering(object);
    }
}

TEST_F(VorFlickerTest, AnIntervalOfZeroIsOneStep) {
    // Within a step: that step's game time.
    VorG::elapsed = 1.0 / 30;
    auto flicker = voruda::util::VorSpriteUtil::flicker(object, 1, 0);
    EXPECT_EQ(flicker->interval, 1.0 / 30);
    VorFlicker::stopFlickering(object);

    // Before the first step the game time is 0: one update step instead of a division by 0.
    VorG::elapsed = 0;
    flicker = VorFlicker::flicker(object, 0.09, -1, true, true, {}, noteSteps());
    EXPECT_EQ(flicker->interval, 1.0 / 60);
    // 0.09 / (1 / 60) = 5.4, cut to 5 toggles, one on each update.
    EXPECT_EQ(flicker->timer->loops, 5);
    toggles(8);
    EXPECT_EQ(progressSteps, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(VorFlicker::isFlickering(object));
}

TEST_F(VorFlickerTest, AProgressCallbackStoppingItsOwnFlickerSkipsCompletion) {
    int completions = 0, progress = 0;
    VorFlicker::flicker(
        object, 0.1, 0.045, false, true, [&](const Ref<VorFlicker>&) { ++completions; },
        [&](const Ref<VorFlicker>& f) {
            // The second toggle is also the last, as 0.1 / 0.045 = 2.2, so the stop comes in the
            // very update that would have completed the run and hidden the object.
            if (++progress == 2) f->stop();
        });
    toggles(10);
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(object->visible);
    EXPECT_FALSE(VorFlicker::isFlickering(object));
}

TEST_F(VorFlickerTest, ACompletionRestartingTheFlickerKeepsTheNewOneRunning) {
    bool restarted = false;
    VorFlicker::flicker(object, 0.1, 0.045, true, true, [&](const Ref<VorFlicker>&) {
        // Runs inside the old run's completion: whatever that run still clears up afterwards must
        // leave the new one alone.
        if (!restarted) VorFlicker::flicker(object, 1);
        restarted = true;
    });
    toggles(6);
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(VorFlicker::isFlickering(object));
    EXPECT_FALSE(toggles(10).empty());
}

// The switch drops every timer: the flickers go with them, leaving their objects as a completion
// would and holding them no more. Flickers started afterwards run as usual.
TEST_F(VorFlickerTest, AStateSwitchReleasesRunningFlickers) {
    VorG::signals = make<voruda::system::frontEnds::SignalFrontEnd>();
    manager = make<voruda::util::VorTimerManager>();  // clears its timers at the switch
    voruda::util::VorTimer::globalManager = manager;
    auto hidden = make<VorObject>();
    runtime::WeakRef<VorObject> watched = object, watchedHidden = hidden;
    int completions = 0;
    VorFlicker::flicker(object, 1, 0.04, true, true, [&](const Ref<VorFlicker>&) { ++completions; });
    VorFlicker::flicker(hidden, 1, 0.04, false);
    EXPECT_EQ(toggles(3), std::vector<int>{3});
    ASSERT_FALSE(object->visible);
    ASSERT_FALSE(hidden->visible);
    hidden->set_visible(true);  // toggled by hand: the end visibility still applies

    VorG::signals->stateSwitched->dispatch0();
    EXPECT_FALSE(VorFlicker::isFlickering(object));
    EXPECT_FALSE(VorFlicker::isFlickering(hidden));
    EXPECT_TRUE(object->visible);
    EXPECT_FALSE(hidden->visible);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(toggles(180).empty());
    object = nullptr;
    hidden = nullptr;
    // The test's own references are gone, so an expired weak reference proves that no flicker,
    // timer or pool still holds the object.
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(watchedHidden.expired());

    object = make<VorObject>();
    VorFlicker::flicker(object, 0.1, 0.045);
    // The counter stood at 183; restarting it lets the fresh run be checked against steps 3 and 6.
    step = 0;
    EXPECT_EQ(toggles(8), (std::vector<int>{3, 6}));
    EXPECT_FALSE(VorFlicker::isFlickering(object));
    EXPECT_TRUE(object->visible);
    VorG::signals = nullptr;
}

TEST_F(VorFlickerTest, AReleasedFlickerNoLongerHoldsItsObject) {
    runtime::WeakRef<VorObject> watched = object;
    VorFlicker::flicker(object, 0.1, 0.045);
    toggles(6);
    ASSERT_FALSE(VorFlicker::isFlickering(object));
    object = nullptr;
    // The finished instance stays in the pool, so a reference left in it would keep the object
    // alive.
    EXPECT_TRUE(watched.expired());
}

}  // namespace
