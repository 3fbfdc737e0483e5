/*
 * Checks the global game facade against a game running on a headless stage. Most tests call start,
 * change something through a static setter or request, and read the effect on the game, the stage
 * or the facade's own fields. State changes take two phases: a request is stored first, and a
 * later frame carries it out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Reflect.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/VorVersion.h"
#include "voruda/system/frontEnds/PluginFrontEnd.h"
#include "voruda/system/scaleModes/RatioScaleMode.h"

using runtime::make;
using testsupport::RecordingState;
using voruda::VorG;

namespace {

struct VorGTest : testsupport::GameFixture {};

// A state that refuses to be left.
struct StubbornState : RecordingState {
    bool switchTo(const runtime::Ref<voruda::VorState>&) override { return false; }
};

}  // namespace

// Each axis is settled on its own: a negative size loses its sign and zero takes the stage's 960
// or 540, so 320 × 0 becomes 320 × 540.
TEST_F(VorGTest, InitTakesAbsoluteSizesAndTheStageSizeForZero) {
    const struct {
        int32_t width, height, expectedWidth, expectedHeight;
    } cases[] = {{-480, -270, 480, 270}, {0, 0, 960, 540}, {320, 0, 320, 540}};
    for (const auto& c : cases) {
        // The framework sets up the fixture once per test, so each case tears it down and builds
        // it again by hand. The last game stays up for the checks after the loop and for the
        // framework's own teardown.
        TearDown();
        SetUp();
        start(60, 60, c.width, c.height);
        EXPECT_EQ(VorG::width, c.expectedWidth) << c.width;
        EXPECT_EQ(VorG::height, c.expectedHeight) << c.height;
        EXPECT_EQ(VorG::initialWidth, c.expectedWidth);
        EXPECT_EQ(VorG::initialHeight, c.expectedHeight);
    }
    EXPECT_TRUE(VorG::renderTile);
    EXPECT_FALSE(VorG::renderBlit);
    EXPECT_EQ(VorG::renderMethod, voruda::system::VorRenderMethod::DRAW_TILES);
    EXPECT_EQ(VorG::game, game);
    ASSERT_NE(VorG::plugins, nullptr);
    EXPECT_EQ(VorG::plugins->list.size(), 2u);
}

// The step is 1000 ms over the update rate. The cap is 2000 ms over the draw rate, minus 1, but at
// least one step. At 60/30 that is 65.7 ms against a step of 16.7, so the formula stands. At
// -30/60 it is 32.3 ms against 33.3, so the step wins.
TEST_F(VorGTest, FramerateSettersComputeStepAndCap) {
    struct Case {
        int32_t update, draw;
        double stepMS, maxAccumulation;
        int32_t storedDraw;
    };
    const Case cases[] = {
        {60, 30, 1000.0 / 60, 2000.0 / 30 - 1, 30},
        // 2000/1000 - 1 = 1 ms, raised to the step length.
        {60, 1000, 1000.0 / 60, 1000.0 / 60, 1000},
        // The cap is never below the step length.
        {-30, 60, 1000.0 / 30, 1000.0 / 30, 60},
        {60, -30, 1000.0 / 60, 2000.0 / 30 - 1, 30},
        // A rate of 0 counts as 1: no infinite lengths.
        {0, 60, 1000, 1000, 60},
        {60, 0, 1000.0 / 60, 1999, 1},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.update << "/" << c.draw);
        // Cleared so that the value checked below must come from the two setters and not from the
        // case before.
        game->_maxAccumulation = 0;
        // The setters return the argument as given, even -30 or 0, while the stored draw rate is
        // the corrected one.
        EXPECT_EQ(VorG::set_updateFramerate(c.update), c.update);
        EXPECT_EQ(VorG::set_drawFramerate(c.draw), c.draw);
        EXPECT_NEAR(game->_stepMS, c.stepMS, 1e-9);
        EXPECT_NEAR(game->_stepSeconds, c.stepMS / 1000, 1e-12);
        EXPECT_NEAR(game->_maxAccumulation, c.maxAccumulation, 1e-9);
        EXPECT_EQ(VorG::drawFramerate, c.storedDraw);
        EXPECT_EQ(headless->stage()->get_frameRate(), c.storedDraw);
    }
}

// Every setting is moved off its default first, so an unchanged value cannot pass for a restored
// one. The world bounds stay the same object and are refilled with the game size plus 10 on each
// side: 480 + 20 by 290 high, starting at -10.
TEST_F(VorGTest, ResetRestoresDefaultsAndWorldBounds) {
    start();
    auto bounds = VorG::worldBounds;
    VorG::timeScale = 0.5;
    VorG::autoPause = false;
    VorG::fixedTimestep = false;
    VorG::maxElapsed = 1;
    VorG::worldDivisions = 2;
    VorG::reset();
    EXPECT_EQ(VorG::worldBounds, bounds);
    EXPECT_EQ(bounds->x, -10);
    EXPECT_EQ(bounds->y, -10);
    EXPECT_EQ(bounds->width, 500);
    EXPECT_EQ(bounds->height, 290);
    EXPECT_EQ(VorG::timeScale, 1);
    EXPECT_TRUE(VorG::autoPause);
    EXPECT_TRUE(VorG::fixedTimestep);
    EXPECT_EQ(VorG::maxElapsed, 0.1);
    EXPECT_EQ(VorG::worldDivisions, 6);
    EXPECT_EQ(VorG::elapsed, 0);
}

// The scheme test is case-sensitive and knows http and https alone, so an address starting with
// HTTP or ftp gets the prefix as well.
TEST_F(VorGTest, OpenURLPrefixesAddressesWithoutAnHttpScheme) {
    std::vector<std::string> opened;
    // The opener stands in for the system's, so no browser starts. The address is the last of its
    // arguments.
    platform::Lib::setOpener([&opened](const std::vector<std::string>& arguments) {
        opened.push_back(arguments.back());
        return true;
    });
    const struct {
        const char* given;
        const char* opened;
    } cases[] = {
        {"example.com/a", "http://example.com/a"},
        {"http://example.com", "http://example.com"},
        {"https://example.com", "https://example.com"},
        {"HTTP://example.com", "http://HTTP://example.com"},
        {"ftp://example.com", "http://ftp://example.com"},
    };
    for (const auto& c : cases) {
        opened.clear();
        VorG::openURL(c.given);
        EXPECT_EQ(opened, std::vector<std::string>({c.opened})) << c.given;
    }
}

TEST_F(VorGTest, SwitchStateAsksTheCurrentStateFirst) {
    start();
    auto next = make<RecordingState>();
    VorG::switchState(next);
    // The request is just stored here. The frame below performs the switch, and its 17 ms are
    // enough for one step of 16.7 ms.
    EXPECT_EQ(game->_requestedState, next);
    // A null request is ignored.
    VorG::switchState(nullptr);
    EXPECT_EQ(game->_requestedState, next);
    frame(17);
    EXPECT_EQ(VorG::get_state(), next);

    auto stubborn = make<StubbornState>();
    VorG::switchState(stubborn);
    frame(17);
    // The current state now refuses to be left, and it is asked at the moment of the request. The
    // new state is therefore not even stored.
    VorG::switchState(make<RecordingState>());
    EXPECT_EQ(game->_requestedState, stubborn);
}

TEST_F(VorGTest, ResetStateRequestsANewInstanceOfTheSameClass) {
    start();
    auto first = VorG::get_state();
    VorG::resetState();
    ASSERT_NE(game->_requestedState, nullptr);
    EXPECT_NE(game->_requestedState, first);
    // A class has a single descriptor, so equal addresses mean the same class.
    EXPECT_EQ(&game->_requestedState->classInfo(), &RecordingState::staticClassInfo());
}

TEST_F(VorGTest, FullscreenFollowsTheStageDisplayState) {
    start();
    EXPECT_FALSE(VorG::get_fullscreen());
    EXPECT_TRUE(VorG::set_fullscreen(true));
    EXPECT_TRUE(VorG::get_fullscreen());
    // Both fullscreen display states of the stage count, not just the one that set_fullscreen
    // chooses.
    headless->stage()->set_displayState(platform::display::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_TRUE(VorG::get_fullscreen());
    VorG::set_fullscreen(false);
    EXPECT_FALSE(VorG::get_fullscreen());
    EXPECT_FALSE(VorG::get_onMobile());
    EXPECT_EQ(VorG::get_stage(), headless->stage());
}

TEST_F(VorGTest, NewScaleModeRefitsAtOnce) {
    start();
    auto mode = make<voruda::system::scaleModes::RatioScaleMode>(true);
    // The window changes while the old mode is still in place, so the figures below must come from
    // fitting the new mode when it is set.
    headless->resize(1280, 1024);
    VorG::set_scaleMode(mode);
    EXPECT_EQ(VorG::scaleMode, mode);
    // The game fills the height of 1024, and 1024 × 480 / 270 is about 1820 wide. That is 540 more
    // than the window, so half of it hangs over on the left, at -270.
    EXPECT_EQ(mode->gameSize->x, 1820);
    EXPECT_EQ(mode->offset->x, -270);
}

TEST_F(VorGTest, ResizeWindowResizesTheStage) {
    start();
    // Drops what starting the game logged, so the comparison shows that the state hears of the
    // resize exactly once.
    log.clear();
    VorG::resizeWindow(800, 600);
    EXPECT_EQ(headless->stage()->get_stageWidth(), 800);
    EXPECT_EQ(log, testsupport::GameLog({"state resize 800x600"}));
}

TEST_F(VorGTest, CameraAndRenderMethodByName) {
    using runtime::Reflect;
    using runtime::Value;
    const Value facade(&VorG::staticClassInfo());
    // Before the game starts, both fields can be read by name and give null.
    EXPECT_TRUE(Reflect::field(facade, "renderMethod").isNull());
    EXPECT_TRUE(Reflect::field(facade, "camera").isNull());
    start(60, 60, 480, 270);
    ASSERT_TRUE(VorG::camera);
    EXPECT_EQ(Reflect::field(facade, "camera"), Value(VorG::camera));
    EXPECT_EQ(Reflect::field(facade, "renderMethod"), runtime::toValue(voruda::system::VorRenderMethod::DRAW_TILES));
    auto before = VorG::camera;
    auto other = make<voruda::VorCamera>(0, 0, 10, 10);
    Reflect::setField(facade, "camera", Value(other));
    EXPECT_EQ(VorG::camera, other);
    // The game's own camera goes back before the other is destroyed, so teardown does not meet a
    // destroyed camera in the facade.
    VorG::camera = before;
    other->destroy();
}

TEST_F(VorGTest, VersionText) {
    EXPECT_EQ(VorG::VERSION->toString(), "VemoVoruda 4.2.1");
    voruda::system::VorVersion::sha = "0123456789";
    // The text is built on each call, so a hash set later shows up, cut to its first seven
    // characters.
    EXPECT_EQ(VorG::VERSION->toString(), "VemoVoruda 4.2.1@0123456");
    // The hash is static and would carry over into later tests in the same process.
    voruda::system::VorVersion::sha.clear();
}
