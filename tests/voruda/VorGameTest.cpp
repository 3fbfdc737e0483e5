/*
 * Runs a whole game on a headless stage with a clock the tests control, and judges it mainly by
 * the text log that its hooks leave behind. A typical test calls start(), adds recorders, clears
 * the log so that start-up entries drop out, then calls frame() with milliseconds and compares
 * entries or counts. The engine's globals in VorG outlive a single game, so tests that loop over
 * cases call TearDown() and SetUp() between them. The last test counts heap allocations instead of
 * log entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/support/Cost.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorCamera.h"
#include "voruda/VorGame.h"
#include "voruda/VorSprite.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorSplash.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/system/frontEnds/PluginFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorHorizontalAlign.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorSignal2.h"

using runtime::make;
using runtime::Ref;
using testsupport::GameLog;
using testsupport::record;
using testsupport::RecordingInputs;
using testsupport::RecordingPlugin;
using testsupport::RecordingState;
using voruda::VorG;

namespace {

// The lambda holds its own copy of the text, so the function can outlive the argument, and it
// ignores whatever values the signal passes.
Ref<runtime::Function> recorder(const std::string& entry) {
    return runtime::Function::make([entry](const runtime::Values&) {
        record(entry);
        return runtime::Value();
    });
}

struct VorGameTest : testsupport::GameFixture {
    // Records every engine hook of the update step and the draw.
    void recordHooks() {
        VorG::inputs->add(std::make_shared<RecordingInputs>());
        VorG::plugins->add(make<RecordingPlugin>());
        VorG::signals->preUpdate->add(recorder("preUpdate"));
        VorG::signals->postUpdate->add(recorder("postUpdate"));
        VorG::signals->preDraw->add(recorder("preDraw"));
        VorG::signals->postDraw->add(recorder("postDraw"));
        VorG::signals->stateSwitched->add(recorder("stateSwitched"));
    }
};

// Another state class, so a switch is visible in the log.
struct NextState : RecordingState {
    void create() override { record("create next"); }
    // Calls VorState::destroy directly, past RecordingState, so the base cleanup still runs and
    // this state logs its own entry alone.
    void destroy() override {
        record("destroy next");
        voruda::VorState::destroy();
    }
};

// What a plain game draws: sprites of one sheet that move with their velocity and play an
// animation, under the game's one camera.
struct MovingSpritesState : voruda::VorState {
    RUNTIME_CLASS(MovingSpritesState)

public:
    // Gives the allocation test its load: 40 sprites sharing one cached graphic. Multiplying the
    // index and wrapping scatters them, so sprite 12 stands at x 444 % 440 = 4 and y 276 % 250 =
    // 26. Differing rates and start frames keep the animations out of step.
    void create() override {
        auto sheet = make<platform::display::BitmapData>(64, 16, true, 0xC03080C0u);
        auto graphic = VorG::bitmap->add(runtime::Value(sheet), false, std::string("moving_sprites"));
        for (int32_t i = 0; i < 40; ++i) {
            auto sprite = make<voruda::VorSprite>(i * 37 % 440, i * 23 % 250);
            sprite->loadGraphic(runtime::Value(graphic), true, 16, 16);
            sprite->animation->add("walk", {0, 1, 2, 3}, 6 + i % 9, true);
            sprite->animation->play(std::string("walk"), true, false, i % 4);
            sprite->velocity->set(i % 7 * 10 - 30, i % 5 * 10 - 20);
            add(sprite);
        }
    }
};

// The local static is built on the first call and shared afterwards. Registering the constructor
// without arguments lets the state be made from its class info, which is all the allocation test
// hands to start().
runtime::ClassInfo& MovingSpritesState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("tests.MovingSpritesState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<MovingSpritesState>(i).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace

// A frame adds its delta to the accumulator, limits the sum to two draw periods less 1 ms, then
// takes off one update period per step. With both rates at 60 and a delta of 100, 16.667 + 100 is
// cut to 32.333, one step takes 16.667 and 15.667 remains.
TEST_F(VorGameTest, AccumulatorRunsWholeStepsUpToItsCap) {
    struct Case {
        int32_t updateRate, drawRate;
        std::vector<int32_t> deltas;
        std::vector<int32_t> steps;  // per frame
        double remainder;
    };
    const double step60 = 1000.0 / 60;
    const Case cases[] = {
        // The accumulator starts at one step length, so the first frame always steps.
        {60, 60, {0}, {1}, 0},
        // Time beyond the cap (2000/60 - 1) is dropped: one step, 15.667 left.
        {60, 60, {100}, {1}, 2000.0 / 60 - 1 - step60},
        // An early frame runs no step but still draws.
        {60, 60, {10, 5}, {1, 0}, 15},
        // The integer clock at 60 Hz: 16 and 17 ms frames settle on one step each.
        {60, 60, {16, 17, 16, 17, 17, 16, 17}, {1, 1, 1, 1, 1, 1, 1}, -1},
        // Draw rate 30: the cap of 65.667 ms allows three steps.
        {60, 30, {200}, {3}, 2000.0 / 30 - 1 - 3 * step60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.updateRate << "/" << c.drawRate << " first delta " << c.deltas[0]);
        // googletest has already run SetUp() for this test, so that fixture is taken down before
        // each case gets a fresh game with a full step in its accumulator.
        TearDown();
        SetUp();
        start(c.updateRate, c.drawRate);
        EXPECT_DOUBLE_EQ(game->_accumulator, 1000.0 / c.updateRate);
        for (std::size_t i = 0; i < c.deltas.size(); ++i) {
            log.clear();
            frame(c.deltas[i]);
            EXPECT_EQ(count("state update"), c.steps[i]) << "frame " << i;
            EXPECT_EQ(count("state draw"), 1) << "frame " << i;
        }
        // A negative remainder marks a case whose final accumulator is not checked.
        if (c.remainder >= 0) {
            EXPECT_NEAR(game->_accumulator, c.remainder, 1e-9);
        }
    }
}

TEST_F(VorGameTest, UpdateAndDrawRunTheEngineHooksInOrder) {
    start();
    recordHooks();
    log.clear();
    frame(17);
    const GameLog expected = {"preUpdate",   "inputs update", "plugin update", "state update", "postUpdate",
                              "preDraw",     "plugin draw",   "state draw",    "postDraw"};
    EXPECT_EQ(log, expected);
    // With a fixed timestep the elapsed time is the length of a step, not the 17 ms that passed.
    EXPECT_DOUBLE_EQ(VorG::elapsed, 1.0 / 60);
}

// Without the fixed timestep a frame is one step, as long as the time passed multiplied by
// timeScale. So 40 ms at scale 2 gives 0.08 s, while 250 ms would give 0.5 s and is held at 0.2 s.
// A frame of 0 ms still updates once.
TEST_F(VorGameTest, VariableTimestepRunsOneStepOfTheFrameTimeBoundedByMaxElapsed) {
    start();
    VorG::fixedTimestep = false;
    VorG::timeScale = 2;
    const struct {
        int32_t delta;
        double elapsed;
    } cases[] = {{40, 0.08}, {250, 0.2}, {0, 0}};
    for (const auto& c : cases) {
        log.clear();
        frame(c.delta);
        EXPECT_EQ(count("state update"), 1);
        EXPECT_DOUBLE_EQ(VorG::elapsed, c.elapsed) << c.delta;
    }
}

TEST_F(VorGameTest, SwitchRequestedDuringAnUpdateRunsAtTheStartOfTheNextStep) {
    start();
    recordHooks();
    // This graphic is a marker: it has to survive the frame that asks for the switch and be gone
    // after the one that carries it out.
    VorG::bitmap->create(4, 4, 0xFFFF0000u, false, std::string("unused"));
    auto next = make<NextState>();
    // addOnce keeps the request to the first frame, so the second frame's log shows one switch and
    // no new request.
    VorG::signals->preUpdate->addOnce(runtime::Function::make([next](const runtime::Values&) {
        VorG::switchState(next);
        return runtime::Value();
    }));
    frame(17);
    EXPECT_EQ(VorG::get_state()->classInfo().name(), "testsupport.RecordingState");
    EXPECT_TRUE(VorG::bitmap->checkCache(std::string("unused")));
    log.clear();
    frame(17);
    const GameLog expected = {"inputs reset", "stateSwitched", "destroy", "create next", "preUpdate",
                              "inputs update", "plugin update", "state update", "postUpdate"};
    EXPECT_EQ(GameLog(log.begin(), log.begin() + expected.size()), expected);
    EXPECT_EQ(VorG::get_state(), next);
    EXPECT_FALSE(VorG::bitmap->checkCache(std::string("unused")));
}

// A switch asked for goes through whatever became of the running state; with none asked, a
// state that cannot update is skipped and the game goes on drawing it.
TEST_F(VorGameTest, AskedSwitchGoesThroughAStateThatCannotUpdate) {
    enum class Deed { Inactive, Killed, Destroyed, AskedFromItsOwnUpdateThenDestroyed };
    for (Deed deed : {Deed::Inactive, Deed::Killed, Deed::Destroyed, Deed::AskedFromItsOwnUpdateThenDestroyed}) {
        start();
        // A reference of its own lets the test strike the state and still compare against it once
        // the engine has let go.
        const Ref<voruda::VorState> first = VorG::get_state();
        auto next = make<NextState>();
        auto strike = [&] {
            if (deed == Deed::Inactive) first->active = false;
            if (deed == Deed::Killed) first->kill();
            if (deed == Deed::Destroyed || deed == Deed::AskedFromItsOwnUpdateThenDestroyed) first->destroy();
        };
        if (deed == Deed::AskedFromItsOwnUpdateThenDestroyed) {
            // As a button's callback does in the screen's update: ask, then let go of the screen.
            VorG::signals->postUpdate->addOnce(runtime::Function::make([&](const runtime::Values&) {
                VorG::switchState(next);
                strike();
                first->active = false;
                return runtime::Value();
            }));
            frame(17);
        } else {
            // Struck with nothing asked, the state has to stay current while its update is
            // skipped. The switch is requested after that and must go through in the next frame.
            strike();
            log.clear();
            frame(17);
            EXPECT_EQ(std::find(log.begin(), log.end(), "state update"), log.end())
                << static_cast<int>(deed) << ": nothing asked, nothing updates";
            EXPECT_EQ(VorG::get_state(), first);
            VorG::switchState(next);
        }
        log.clear();
        frame(17);
        EXPECT_EQ(VorG::get_state(), next) << static_cast<int>(deed);
        EXPECT_NE(std::find(log.begin(), log.end(), "create next"), log.end()) << static_cast<int>(deed);
        EXPECT_NE(std::find(log.begin(), log.end(), "state update"), log.end()) << static_cast<int>(deed);
        // Gives the next deed a fresh fixture, and after the last deed leaves one for googletest's
        // own TearDown().
        TearDown();
        SetUp();
    }
}

TEST_F(VorGameTest, ResetGameRecreatesTheInitialStateAndStartsAgain) {
    start();
    VorG::signals->gameStarted->add(recorder("gameStarted"));
    VorG::signals->preGameReset->add(recorder("preGameReset"));
    auto first = VorG::get_state();
    VorG::timeScale = 3;
    // The call leaves the work to the next frame: the log is cleared after it, yet the sequence
    // from preGameReset to gameStarted still shows up.
    VorG::resetGame();
    log.clear();
    frame(17);
    const GameLog expected = {"preGameReset", "destroy", "create", "gameStarted"};
    EXPECT_EQ(GameLog(log.begin(), log.begin() + expected.size()), expected);
    // first still holds the old state, so the new one cannot have been given the same address and
    // the comparison means something.
    EXPECT_NE(VorG::get_state(), first);
    EXPECT_FALSE(game->_resetGame);
    EXPECT_EQ(VorG::timeScale, 1);
}

TEST_F(VorGameTest, FocusLossPausesAndLowersTheFrameRate) {
    start();
    VorG::inputs->add(std::make_shared<RecordingInputs>());
    VorG::signals->focusLost->add(recorder("focusLost"));
    VorG::signals->focusGained->add(recorder("focusGained"));
    auto& stage = *headless->stage();
    log.clear();
    headless->focus(false);
    EXPECT_EQ(log, GameLog({"focusLost", "inputs focus lost"}));
    EXPECT_EQ(stage.get_frameRate(), 10);
    log.clear();
    // While paused a frame logs nothing, neither update nor draw, but the tick count still follows
    // the clock.
    frame(100);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(game->ticks, 100);
    headless->focus(true);
    EXPECT_EQ(log, GameLog({"focusGained", "inputs focus"}));
    EXPECT_EQ(stage.get_frameRate(), 60);
    log.clear();
    // One update is expected although 100 ms went by during the pause, so paused time is not made
    // up for in extra steps.
    frame(17);
    EXPECT_EQ(log, GameLog({"inputs update", "state update", "state draw"}));
}

// A focus-in before any focus was lost must not announce a regained focus. It is not remembered
// either: in, out, in gives one focusGained, the same as out, in.
TEST_F(VorGameTest, FirstFocusInIsIgnoredOnlyWithoutAnEarlierFocusOut) {
    struct Case {
        std::vector<bool> events;  // true: focus in
        bool paused;
        int32_t gained;
    };
    const Case cases[] = {
        {{true}, false, 0},
        {{false, true}, false, 1},
        {{true, false, true}, false, 1},
        {{true, false}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.events.size() << " events, first " << c.events[0]);
        TearDown();
        SetUp();
        start();
        VorG::signals->focusGained->add(recorder("focusGained"));
        for (bool in : c.events) headless->focus(in);
        EXPECT_EQ(game->_lostFocus, c.paused);
        EXPECT_EQ(headless->stage()->get_frameRate(), c.paused ? 10 : 60);
        EXPECT_EQ(count("focusGained"), c.gained);
    }
}

TEST_F(VorGameTest, FocusLossWithoutAutoPauseKeepsRunning) {
    start();
    VorG::autoPause = false;
    headless->focus(false);
    EXPECT_TRUE(game->_lostFocus);
    EXPECT_EQ(headless->stage()->get_frameRate(), 60);
    log.clear();
    frame(17);
    EXPECT_EQ(count("state update"), 1);
}

// The 480 by 270 game keeps its 16:9 shape. At 1366 by 768 the height is the limit: 768 * 16 / 9 =
// 1365.33 becomes 1365, and the spare pixel, halved and rounded up, gives an x offset of 1.
// VorG::width and height stay in game units, and the camera scale takes up the difference.
TEST_F(VorGameTest, ResizeFitsTheGameAreaAndTellsTheStateAndSignal) {
    start();
    GameLog sizes;
    VorG::signals->gameResized->add(runtime::Function::make([&sizes](const runtime::Values& a) {
        sizes.push_back(a[0].toString() + "x" + a[1].toString());
        return runtime::Value();
    }));
    log.clear();
    headless->resize(1366, 768);
    EXPECT_EQ(log, GameLog({"state resize 1366x768"}));
    EXPECT_EQ(sizes, GameLog({"1366x768"}));
    auto& mode = *VorG::scaleMode;
    EXPECT_EQ(mode.gameSize->x, 1365);
    EXPECT_EQ(mode.gameSize->y, 768);
    EXPECT_EQ(mode.offset->x, 1);
    EXPECT_EQ(mode.offset->y, 0);
    EXPECT_EQ(VorG::width, 480);
    EXPECT_EQ(VorG::height, 270);
    EXPECT_EQ(game->get_x(), 1);
    EXPECT_EQ(game->get_y(), 0);
    EXPECT_DOUBLE_EQ(VorG::camera->totalScaleX, 1365.0 / 480);
    EXPECT_DOUBLE_EQ(VorG::camera->totalScaleY, 768.0 / 270);

    // The alignment setters move the game at once.
    mode.set_horizontalAlign(voruda::util::VorHorizontalAlign::LEFT);
    EXPECT_EQ(game->get_x(), 0);
    mode.set_horizontalAlign(voruda::util::VorHorizontalAlign::RIGHT);
    EXPECT_EQ(game->get_x(), 1);
    mode.set_horizontalAlign(voruda::util::VorHorizontalAlign::CENTER);

    // Now the width is the limit: 1280 * 9 / 16 = 720, which leaves (1024 - 720) / 2 = 152 above
    // the game.
    headless->resize(1280, 1024);
    EXPECT_EQ(game->get_x(), 0);
    EXPECT_EQ(game->get_y(), 152);
    EXPECT_DOUBLE_EQ(VorG::camera->totalScaleX, 1280.0 / 480);
}

TEST_F(VorGameTest, CreateSetsUpTheStageAndTheDisplayChildren) {
    headless->stage()->set_frameRate(24);
    start(60, 50);
    auto& stage = *headless->stage();
    EXPECT_EQ(stage.get_frameRate(), 50);
    EXPECT_EQ(game->getChildIndex(game->_inputContainer), game->getChildIndex(game->postProcessLayer) - 1);
    EXPECT_EQ(count("create"), 1);
    EXPECT_EQ(game->_total, 0);
    // The start time is the clock's reading at creation, so ticks begin at 0 although the clock
    // stands at 1000.
    EXPECT_EQ(game->_startTime, 1000);
    // The clock reached by name is the replaced one.
    EXPECT_EQ(game->getTicks(), 0);
}

TEST_F(VorGameTest, MadeByNameWithTheInitialStateAsAClassValue) {
    using runtime::Value;
    // The initial state is passed as a class, not an object. The zoom and the two rates checked
    // below are the defaults for arguments left out here.
    game = runtime::cast<voruda::VorGame>(voruda::VorGame::staticClassInfo().create(
        {Value(480), Value(270), Value(&RecordingState::staticClassInfo())}));
    ASSERT_TRUE(game);
    // The clock has to be replaced before addChild(), because joining the display list is what
    // sets up the game and gives it its first state.
    game->getTimer = [this] { return now; };
    platform::Lib::get_current()->addChild(game);
    // Without the skip flag the engine's splash comes first, then the class given.
    EXPECT_TRUE(runtime::cast<voruda::system::VorSplash>(game->_state));
    EXPECT_EQ(voruda::system::VorSplash::nextState, &RecordingState::staticClassInfo());
    EXPECT_EQ(VorG::initialZoom, 1);
    EXPECT_EQ(VorG::updateFramerate, 60);
    EXPECT_EQ(VorG::drawFramerate, 60);
    runtime::Reflect::callMethod(Value(game), "onResize");
    EXPECT_EQ(VorG::scaleMode->scale->x, 2);
}

TEST_F(VorGameTest, APlainFrameAllocatesNothing) {
    // The engine's frame of moving animated sprites, a step's update and the draw (into the
    // camera's batches and the camera's canvas), after a few frames that give every kept list
    // its size.
    start(MovingSpritesState::staticClassInfo());
    frame(17);
    auto frames = [this](int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            game->update();
            game->draw();
        }
    };
    // Ten passes run outside the measurement and thirty inside it, so a list that still grew after
    // the warm-up would show as an allocation.
    frames(10);
    const auto cost = testsupport::Cost::of([&] { frames(30); });
    // allocations is empty where the heap cannot be counted, and the test is then skipped, not
    // passed. The length check afterwards confirms that the 40 sprites took part.
    if (!cost.allocations) GTEST_SKIP() << "the heap cannot be watched in this build";
    EXPECT_EQ(*cost.allocations, 0);
    EXPECT_EQ(game->_state->length, 40);
}
