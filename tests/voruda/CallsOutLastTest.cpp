// The engine's calls finish their own step before, or however, outside code leaves them
// (docs/architecture.md, decision 1): a listener that lets go of the caller, adds back what the
// call removes, or throws finds the engine whole. A throwing handler's error goes on through
// "uncaughtError", which the game here prevents, as a game with its own console does; the step
// then ends as if the handler had not thrown.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Failure.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "runtime/Function.h"
#include "runtime/ThrownValue.h"
#include "tests/voruda/UncaughtErrorFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/effects/VorFlicker.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/misc/NumTween.h"
#include "voruda/ui/VorBar.h"
#include "voruda/util/VorSave.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorSignal1.h"
#include "voruda/util/VorTimer.h"

using platform::Failure;
using runtime::Function;
using runtime::make;
using runtime::Ref;
using runtime::ThrownValue;
using runtime::Value;
using runtime::Values;
using voruda::VorCamera;
using voruda::VorG;

namespace {

// Shared helpers for the tests below. The uncaught counter and the recorded state calls they check
// come from the base fixture.
class CallsOutLastTest : public testsupport::UncaughtErrorFixture {
protected:
    // A listener of a signal: runs `body` with the values it is given.
    static Ref<Function> listener(std::function<void(const Values&)> body) {
        // The body is copied into the function, but what it captures by reference must outlive
        // each dispatch; the tests keep such counters in locals of the scope that runs the frames.
        return Function::make([body](const Values& args) {
            body(args);
            return Value();
        });
    }
    // Starts the game as the platform would, its outside code's error going the uncaught way.
    void startGame() { Failure::guard([this] { start(); }); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame(17);
    }
};

// The listener removes the camera and clears the last reference the test holds while setSize is
// still running; both dimensions must be set all the same.
TEST_F(CallsOutLastTest, SetSizeCompletesWhateverItsListenerDid) {
    startGame();
    Ref<VorCamera> field = make<VorCamera>(0, 0, 100, 100);
    VorG::cameras->add(field);
    // A plain pointer, because the listener nulls field. It adds no reference, so the test itself
    // does not keep the camera alive.
    VorCamera* camera = field.get();
    int heard = 0;
    VorG::cameras->cameraResized->add(listener([&](const Values&) {
        ++heard;
        // The game takes the camera out and its field lets go of it.
        VorG::cameras->remove(field);
        field = nullptr;
    }));
    EXPECT_NO_THROW(camera->setSize(200, 150));
    // The second call comes after the first has nulled field, so it also passes a null reference
    // to remove.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(camera->width, 200);
    EXPECT_EQ(camera->height, 150);
}

// The listener puts a new HUD camera in whenever none is left, so a reset that looped until the
// list was empty would not finish. Only the cameras present at the start may be removed.
TEST_F(CallsOutLastTest, ResetRemovesTheCamerasItBeganWithAndEnds) {
    startGame();
    auto hud = [] {
        auto camera = make<VorCamera>(0, 0, 100, 40);
        // A value no list position would give, so the ID checks at the end show that the added
        // cameras were numbered again.
        camera->ID = -7;
        return camera;
    };
    VorG::cameras->add(hud());
    int removed = 0;
    VorG::cameras->cameraRemoved->add(listener([&](const Values&) {
        // A list that never empties would call this for ever.
        if (++removed > 10) throw ThrownValue("the reset never ends");
        // The game keeps a HUD camera at all times.
        const auto& list = *VorG::cameras->list;
        // Height 40 is what tells a HUD camera from the others.
        if (std::none_of(list.begin(), list.end(), [](const Ref<VorCamera>& c) { return c->height == 40; }))
            VorG::cameras->add(hud());
    }));
    VorG::cameras->reset();
    // The HUD added during the reset is not counted among the removals; it stays first in the
    // list, ahead of the fresh main camera.
    EXPECT_EQ(removed, 2);
    const auto& list = *VorG::cameras->list;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->height, 40);
    EXPECT_EQ(list[1], VorG::camera);
    EXPECT_EQ(list[0]->ID, 0);
    EXPECT_EQ(list[1]->ID, 1);
}

// Each case arms a handler that throws once, runs the frames that reach it, and checks that
// the step ended as it would have without the throw.
TEST_F(CallsOutLastTest, AThrowingHandlerLeavesTheStepAsIfItHadNotThrown) {
    // The name labels failures through SCOPED_TRACE. The run functions capture the test itself, so
    // they use the fixture as it was last set up.
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"the other timers ending in the step fire",
         [this] {
             startGame();
             std::vector<std::string> fired;
             std::vector<Ref<voruda::util::VorTimer>> timers;
             for (std::string name : {"a", "b", "c"}) {
                 // name is captured by value because the callback runs after the loop variable is
                 // gone; fired is captured by reference and outlives the frames.
                 timers.push_back(make<voruda::util::VorTimer>()->start(
                     0.01, Function::make([&fired, name](const Values&) {
                         fired.push_back(name);
                         // Only the first timer throws, so b and c in the list prove that the rest
                         // of the step was carried out.
                         if (name == "a") throw ThrownValue("timer a");
                         return Value();
                     })));
             }
             frames(1);
             EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
             // More frames show that no timer fires a second time, the one that threw included.
             frames(3);
             EXPECT_EQ(fired.size(), 3u);
             for (const auto& timer : timers) EXPECT_FALSE(timer->active);
             EXPECT_EQ(uncaught, 1);
         }},
        {"a looped sound plays on",
         [this] {
             startGame();
             int completions = 0;
             auto sound = make<voruda::system::VorSound>();
             sound->loadEmbedded(Value("sfx/a"), true, false, [&completions] {
                 // Only the first completion throws. The second lap must complete normally, which
                 // leaves uncaught at 1 while completions reaches 2.
                 if (++completions == 1) throw ThrownValue("sound");
             });
             sound->play();
             Failure::guard([&] { wait(300); });
             EXPECT_EQ(completions, 1);
             EXPECT_TRUE(sound->get_playing());
             Failure::guard([&] { wait(300); });
             EXPECT_EQ(completions, 2);
             EXPECT_TRUE(sound->get_playing());
             EXPECT_EQ(uncaught, 1);
         }},
        {"the flicker is over",
         [this] {
             startGame();
             auto object = make<voruda::VorObject>();
             int completions = 0;
             voruda::effects::VorFlicker::flicker(object, 0.1, 0.05, true, true,
                                                  [&completions](const Ref<voruda::effects::VorFlicker>&) {
                                                      ++completions;
                                                      // This handler throws on every call, so a flicker
                                                      // that completed again would raise both completions
                                                      // and uncaught above 1.
                                                      throw ThrownValue("flicker");
                                                  });
             frames(12);
             EXPECT_EQ(completions, 1);
             EXPECT_FALSE(voruda::effects::VorFlicker::isFlickering(object));
             EXPECT_TRUE(object->visible);
             EXPECT_EQ(uncaught, 1);
         }},
        {"gameStarted is heard once",
         [this] {
             int started = 0;
             // Added before the game starts, since the signal is expected during the start and a
             // later listener would miss it.
             VorG::signals->gameStarted->add(CallsOutLastTest::listener([&started](const Values&) {
                 if (++started == 1) throw ThrownValue("started");
             }));
             startGame();
             frames(2);
             // A second state makes the engine pass through a switch again; gameStarted must stay
             // at 1 while create reaches 2, once for each state.
             VorG::switchState(make<testsupport::RecordingState>());
             frames(2);
             EXPECT_EQ(started, 1);
             EXPECT_EQ(count("create"), 2);
             EXPECT_EQ(uncaught, 1);
         }},
        {"a one-shot tween completes once",
         [this] {
             startGame();
             int completions = 0;
             auto options = runtime::AnonObject::make();
             options->set("onComplete", Value(Function::make([&completions](const Values&) {
                              ++completions;
                              throw ThrownValue("tween");
                              // Never reached, but it gives the lambda the return type Value.
                              return Value();
                          })));
             auto tween = voruda::tweens::VorTween::num(0, 1, 0.05, Value(options));
             frames(8);
             EXPECT_EQ(completions, 1);
             EXPECT_FALSE(tween->active);
             EXPECT_EQ(uncaught, 1);
         }},
        {"a switch is made once",
         [this] {
             startGame();
             int switched = 0;
             // Added after the start, so the switch to the first state is not counted and the
             // expected 1 is the switch asked for below.
             VorG::signals->stateSwitched->add(CallsOutLastTest::listener([&switched](const Values&) {
                 if (++switched == 1) throw ThrownValue("switched");
             }));
             VorG::switchState(make<testsupport::RecordingState>());
             frames(4);
             EXPECT_EQ(switched, 1);
             EXPECT_EQ(count("create"), 2);
             // Only the first state is destroyed. A switch repeated because of the throw would
             // show up as further create and destroy calls.
             EXPECT_EQ(count("destroy"), 1);
             EXPECT_EQ(uncaught, 1);
         }},
        {"an emptied bar kills itself",
         [this] {
             startGame();
             auto bar = make<voruda::ui::VorBar>();
             bar->setCallbacks(Function::make([](const Values&) -> Value { throw ThrownValue("empty"); }), nullptr,
                               true);
             // The false result shows that the callback's error came out as far as the guard. The
             // bar must still be dead and at 0 percent, so the kill may not depend on the callback
             // returning normally.
             EXPECT_FALSE(Failure::guard([&] { bar->set_value(bar->min); }));
             EXPECT_FALSE(bar->alive);
             EXPECT_EQ(bar->get_percent(), 0);
             EXPECT_EQ(uncaught, 1);
         }},
        {"a save asked to close is closed",
         [this] {
             startGame();
             auto save = make<voruda::util::VorSave>();
             // Closing is only meaningful on a bound save, so the case stops here if binding
             // fails; the assertion leaves this lambda, not the whole test.
             ASSERT_TRUE(save->bind("calls-out-last"));
             EXPECT_FALSE(Failure::guard([&] { save->close(0, [](bool) { throw ThrownValue("saved"); }); }));
             // The binding must be gone although the close callback threw.
             EXPECT_FALSE(save->checkBinding());
             EXPECT_EQ(uncaught, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each round first tears down and then sets
        // up afresh. That pairs the calls: the last SetUp is matched by the framework's own
        // TearDown. Each case expects uncaught to be exactly 1, so none may inherit the count of
        // the one before.
        TearDown();
        SetUp();
        c.run();
        EXPECT_TRUE(exits.empty());
    }
}

}  // namespace
