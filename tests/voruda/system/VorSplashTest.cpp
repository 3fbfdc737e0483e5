#include "voruda/system/VorSplash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/system/ui/OverlayFixture.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorSignal1.h"

using runtime::Value;
using voruda::VorG;
using voruda::system::VorSplash;

namespace {

// The game object made without skipping the splash, on the headless stage with the sound
// fixture and the default font; the fixture's clock drives the splash's timers and fades.
class VorSplashTest : public testsupport::OverlayFixture {
protected:
    static runtime::Ref<runtime::Function> note(const std::string& entry) {
        return runtime::Function::make([entry](const runtime::Values&) {
            testsupport::record(entry);
            return Value();
        });
    }
    runtime::Ref<VorSplash> startSplash() {
        VorG::signals->gameStarted->add(note("gameStarted"));
        start(60, 60, 480, 270, false);
        return runtime::cast<VorSplash>(game->_state);
    }
    // Frames of `ms` until `elapsed` milliseconds have passed since the splash's create.
    void runUntil(int32_t elapsed, int32_t ms = 5) {
        while (now - created < elapsed) frame(ms);
    }
    runtime::Ref<VorSplash> splash() const { return runtime::cast<VorSplash>(game->_state); }

    int32_t created = 1000;
};

TEST_F(VorSplashTest, TheFivePartsAppearOnTheirTimesAndTheTextFollows) {
    auto s = startSplash();
    ASSERT_TRUE(s);
    EXPECT_EQ(VorSplash::nextState, &testsupport::RecordingState::staticClassInfo());
    EXPECT_TRUE(game->_skipSplash);
    EXPECT_EQ(count("create"), 0);
    EXPECT_EQ(s->_curPart, 0);
    EXPECT_EQ(s->_text->get_textColor(), 0xFFFFFFu);
    EXPECT_EQ(s->_text->get_text(), "VemoVoruda");
    // Logo and text are on the stage above the game.
    auto& stage = headless->stage();
    EXPECT_EQ(stage->getChildAt(stage->get_numChildren() - 2), s->_sprite);
    EXPECT_EQ(stage->getChildAt(stage->get_numChildren() - 1), s->_text);
    struct Part {
        int32_t before, after;  // ms after create
        uint32_t color;
    };
    const Part parts[] = {{35, 45, 0x00B922}, {180, 190, 0xFFC132}, {330, 340, 0xF5274E},
                          {490, 500, 0x3641FF}, {630, 640, 0x04CDFB}};
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        runUntil(parts[i].before);
        EXPECT_EQ(s->_curPart, i);
        runUntil(parts[i].after);
        EXPECT_EQ(s->_curPart, i + 1);
        EXPECT_EQ(s->_text->get_textColor(), parts[i].color);
    }
    // The fades run together and the text keeps the last colour.
    runUntil(2000);
    EXPECT_GT(s->_sprite->get_alpha(), 0.0);
    EXPECT_LT(s->_sprite->get_alpha(), 0.5);
    EXPECT_DOUBLE_EQ(s->_text->get_alpha(), s->_sprite->get_alpha());
    EXPECT_EQ(s->_text->get_textColor(), 0x04CDFBu);
}

TEST_F(VorSplashTest, SettingsAreOverriddenThenRestoredAndTheGameStartsOnce) {
    for (bool keysBefore : {true, false}) {
        SCOPED_TRACE(keysBefore ? "keyboard enabled before" : "keyboard disabled before");
        // What the game had in place when the splash came: set just before its create.
        VorG::signals->preStateCreate->add(runtime::Function::make([keysBefore](const runtime::Values&) {
            VorG::cameras->set_bgColor(static_cast<int32_t>(0xFF203040u));
            VorG::fixedTimestep = true;
            VorG::autoPause = true;
            VorG::keys->enabled = keysBefore;
            return Value();
        }));
        auto s = startSplash();
        ASSERT_TRUE(s);
        EXPECT_EQ(VorG::cameras->get_bgColor(), static_cast<int32_t>(0xFF000000u));
        EXPECT_FALSE(VorG::fixedTimestep);
        EXPECT_FALSE(VorG::autoPause);
        EXPECT_FALSE(VorG::keys->enabled);
        EXPECT_EQ(s->_cachedBgColor, static_cast<int32_t>(0xFF203040u));

        // Frames of 10 ms until the splash hands over.
        while (game->_requestedState == game->_state && now - created < 5000) frame(10);
        int32_t ended = now - created;
        EXPECT_GE(ended, 3630);
        EXPECT_LE(ended, 3660);
        EXPECT_EQ(VorG::cameras->get_bgColor(), static_cast<int32_t>(0xFF203040u));
        EXPECT_TRUE(VorG::fixedTimestep);
        EXPECT_TRUE(VorG::autoPause);
        EXPECT_TRUE(VorG::keys->enabled);
        EXPECT_TRUE(game->_gameJustStarted);
        // Logo and text have left the stage.
        EXPECT_EQ(s->_sprite->get_parent(), nullptr);
        EXPECT_EQ(s->_text->get_parent(), nullptr);
        EXPECT_EQ(count("gameStarted"), 0);

        frame(17);
        ASSERT_TRUE(runtime::cast<testsupport::RecordingState>(game->_state));
        EXPECT_EQ(s->_sprite, nullptr);  // the splash is destroyed by the switch
        ASSERT_EQ(count("create"), 1);
        ASSERT_EQ(count("gameStarted"), 1);
        auto create = std::find(log.begin(), log.end(), "create");
        EXPECT_EQ(*std::next(create), "gameStarted");
        EXPECT_FALSE(game->_gameJustStarted);

        // A later reset goes straight to the initial state, with no new start signal.
        VorG::resetGame();
        frame(17);
        frame(17);
        EXPECT_EQ(count("create"), 2);
        EXPECT_EQ(count("gameStarted"), 1);
        EXPECT_TRUE(runtime::cast<testsupport::RecordingState>(game->_state));

        TearDown();
        SetUp();
    }
}

TEST_F(VorSplashTest, ResizingReplacesAndRescalesLogoAndText) {
    auto s = startSplash();
    // The engine's scale modes scale the cameras and leave the game object at scale 1; a game
    // that scales its game object gets the splash at that scale.
    struct Size {
        int32_t width, height;
        double sx, sy;
    };
    for (const Size& size : {Size{960, 540, 1, 1}, Size{1280, 720, 2, 1.5}, Size{640, 360, 1, 1}}) {
        SCOPED_TRACE(size.width);
        game->set_scaleX(size.sx);
        game->set_scaleY(size.sy);
        headless->resize(size.width, size.height);
        EXPECT_DOUBLE_EQ(s->_sprite->get_x(), size.width * 0.5);
        EXPECT_DOUBLE_EQ(s->_sprite->get_y(), size.height * 0.5 - 20 * size.sy);
        EXPECT_DOUBLE_EQ(s->_sprite->get_scaleX(), size.sx);
        EXPECT_DOUBLE_EQ(s->_sprite->get_scaleY(), size.sy);
        EXPECT_DOUBLE_EQ(s->_text->get_x(), 0);
        EXPECT_DOUBLE_EQ(s->_text->get_y(), s->_sprite->get_y() + 80 * size.sy);
        EXPECT_DOUBLE_EQ(s->_text->get_scaleX(), size.sx);
        EXPECT_DOUBLE_EQ(s->_text->get_scaleY(), size.sy);
        // The text box spans the stage once scaled.
        EXPECT_NEAR(s->_text->get_width(), size.width, 1e-6);
    }
}

TEST_F(VorSplashTest, TheRenderShowsTheFiveColoursAndTheText) {
    auto s = startSplash();
    while (s->_curPart < 5) frame(5);
    // The fades have only begun.
    EXPECT_GT(s->_sprite->get_alpha(), 0.99);
    auto picture = headless->render();
    writePng(*picture, "splash");
    // At 960 × 540 (the game object at scale 1) the logo's centre is at (480, 250).
    struct Probe {
        const char* what;
        int32_t x, y;
        uint32_t color;
    };
    const Probe probes[] = {
        {"green centre", 480, 250, 0xFF00B922u},     {"yellow corner", 440, 210, 0xFFFFC132u},
        {"red corner", 520, 210, 0xFFF5274Eu},       {"blue corner", 440, 290, 0xFF3641FFu},
        {"light-blue corner", 520, 290, 0xFF04CDFBu}, {"wedge between yellow and red", 480, 205, 0xFF000000u},
        {"wedge between yellow and blue", 435, 250, 0xFF000000u}, {"outside the logo", 300, 250, 0xFF000000u},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(testsupport::pixelNear(picture->getPixel32(p.x, p.y), p.color, 4))
            << p.what << ": " << testsupport::hexColor(picture->getPixel32(p.x, p.y));
    // The text, centred below the logo in the last part's colour: its ink lies in the band
    // under the logo, spread about the middle of the stage.
    int32_t ink = 0, left = 960, right = 0;
    for (int32_t y = 325; y < 360; ++y)
        for (int32_t x = 0; x < 960; ++x)
            if (testsupport::pixelNear(picture->getPixel32(x, y), 0xFF04CDFBu, 8)) {
                ++ink;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(ink, 100);
    EXPECT_NEAR((left + right) / 2.0, 480, 12);
    for (int32_t x = 0; x < 960; x += 7) {
        EXPECT_TRUE(testsupport::pixelNear(picture->getPixel32(x, 310), 0xFF000000u, 0)) << x;
        EXPECT_TRUE(testsupport::pixelNear(picture->getPixel32(x, 370), 0xFF000000u, 0)) << x;
    }
}

TEST_F(VorSplashTest, TheStartUpSoundPlaysWhenThereIsOne) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "present" : "missing");
        if (present) library->add("voruda/sounds/voruda.ogg", platform::assets::AssetType::SOUND, 400,
                                  testsupport::makeTestDir("splash-sound"));
        startSplash();
        EXPECT_EQ(backend->activeVoices(), present ? 1u : 0u);
        runUntil(100);
        EXPECT_EQ(splash()->_curPart, 1);
        TearDown();
        SetUp();
    }
}

TEST_F(VorSplashTest, WithoutANextStateItEndsInAPlainState) {
    auto s = startSplash();
    VorSplash::nextState = nullptr;
    s->onComplete(nullptr);
    frame(17);
    ASSERT_TRUE(game->_state);
    EXPECT_EQ(&game->_state->classInfo(), &voruda::VorState::staticClassInfo());
}

TEST_F(VorSplashTest, ReachedByName) {
    voruda::registerEngineClasses();
    const auto* cls = runtime::ClassRegistry::find("voruda.system.VorSplash");
    ASSERT_NE(cls, nullptr);
    Value klass(cls);
    EXPECT_TRUE(runtime::Reflect::field(klass, "nextState").isNull());
    runtime::Reflect::setField(klass, "nextState", Value(&testsupport::RecordingState::staticClassInfo()));
    EXPECT_EQ(VorSplash::nextState, &testsupport::RecordingState::staticClassInfo());
    runtime::Reflect::callMethod(klass, "reset", {});
    EXPECT_EQ(VorSplash::nextState, nullptr);

    auto s = startSplash();
    Value v(s);
    EXPECT_EQ(runtime::Reflect::field(v, "_times").asArray()->items.size(), 5u);
    EXPECT_EQ(runtime::Reflect::field(v, "_colors").asArray()->items[4], Value(0x04CDFB));
    EXPECT_EQ(runtime::Reflect::field(v, "_curPart"), Value(0));
    runtime::Reflect::callMethod(v, "timerCallback", {Value()});
    EXPECT_EQ(s->_curPart, 1);
    EXPECT_EQ(s->_text->get_textColor(), 0x00B922u);
    EXPECT_FALSE(runtime::Reflect::field(v, "_cachedTimestep").isNull());
}

}  // namespace
