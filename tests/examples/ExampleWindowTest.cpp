#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include "platform/Loop.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/net/SharedObject.h"
#include "platform/sys/Storage.h"
#include "platform/window/Window.h"
#include "runtime/Function.h"
#include "tests/examples/ExampleFixture.h"
#include "tests/support/EngineWindowFixture.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDir.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorSave.h"
#include "voruda/util/VorSignal0.h"

namespace {

using examples::MazeState;
using examples::SettingsState;
using testsupport::exampleScreen;
using testsupport::ReferenceImage;

// The example's two screens in a real 960 × 540 window drawn by the GL renderer, each compared
// with its reference image (tests/examples/<screen>.png; VORUDA_UPDATE_REFERENCES=1 rewrites
// them). The engine's pointer is hidden for the pictures, since the X server's own pointer may
// stand anywhere; the focus cursor's finger is part of the settings screen.
class ExampleWindowTest : public testsupport::EngineWindowFixture {
protected:
    void SetUp() override {
        EngineWindowFixture::SetUp();
        if (IsSkipped()) return;
        testsupport::resetExampleStatics();
        examples::ExampleStartUp::run();
        examples::ExampleStartUp::onReady();
        voruda::VorG::autoPause = false;
    }
    void TearDown() override {
        if (voruda::VorG::game && voruda::VorG::game->_state) voruda::VorG::game->_state->destroy();
        EngineWindowFixture::TearDown();
        testsupport::resetExampleStatics();
    }
    void passes(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(pass());
    }
    // A press and a release of the left button at a game pixel, each in a pass of its own.
    void clickAt(double gameX, double gameY) {
        auto& stage = window_->stage();
        stage->onMouseMove(2 * gameX, 2 * gameY);
        ASSERT_TRUE(pass());
        stage->onMouseButton(platform::display::Stage::MouseButton::Left, true, 2 * gameX,
                             2 * gameY);
        ASSERT_TRUE(pass());
        stage->onMouseButton(platform::display::Stage::MouseButton::Left, false, 2 * gameX,
                             2 * gameY);
        ASSERT_TRUE(pass());
    }
    ::testing::AssertionResult matchesReference(const std::string& name) {
        voruda::VorG::mouse->set_visible(false);
        if (!pass()) return ::testing::AssertionFailure() << "a pass failed";
        window_->stage()->renderTo(window_->renderer());
        auto frame = platform::gl::GlRenderer::readFramebuffer(kWidth, kHeight);
        auto image =
            ReferenceImage::sample(*frame, ReferenceImage::Placement::of(*voruda::VorG::scaleMode));
        // Text edges may differ by a few levels between GL drivers.
        return image.matchesFile(
            std::string(VORUDA_EXAMPLES_DIR) + "/../tests/examples/" + name + ".png", {24, 0.002},
            dir_);
    }
};

TEST_F(ExampleWindowTest, SettingsAndMazeScreens) {
    passes(40);
    auto* settings = exampleScreen<SettingsState>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(matchesReference("settings"));

    auto play = std::dynamic_pointer_cast<voruda::VorSprite>(settings->_ui->getAsset("play"));
    ASSERT_TRUE(play);
    clickAt(play->x + play->get_width() / 2, play->y + play->get_height() / 2);
    passes(70);
    auto* maze = exampleScreen<MazeState>();
    ASSERT_NE(maze, nullptr);
    EXPECT_TRUE(matchesReference("maze"));
}

// The example started by its own main, in a real window on the platform's real clock, and
// played with key events put on SDL's queue, which the window's pump takes as it takes the
// keyboard's. A step hook (VorG::signals->preUpdate, before each step reads its input) works
// through a plan of key presses, each waiting for what it needs on the screen; the settings'
// Quit ends the loop, and main returns.
class ExamplePlayWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::window::Window::displayAvailable())
            GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server)";
        testsupport::resetExampleStatics();
        examples::ExampleStartUp::run();
    }
    void TearDown() override {
        if (voruda::VorG::game && voruda::VorG::game->_state) voruda::VorG::game->_state->destroy();
        voruda::VorG::initStatics();
        testsupport::resetExampleStatics();
        platform::assets::Assets::reset();
        platform::text::Font::reset();
        platform::Lib::reset();
        platform::ui::Mouse::reset();
        platform::Loop::reset();
    }

    // A key as SDL reports one, on the queue the window's next pass empties.
    static void push(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }

    // What to do at a step: false to be asked again at the next one.
    using Action = std::function<bool()>;
    void then(Action action) { plan.push_back(std::move(action)); }
    void wait(int32_t count) {
        if (count <= 0) return;
        auto left = std::make_shared<int32_t>(count);
        then([left] { return --*left <= 0; });
    }
    // Down, held for `held` steps, up, and `after` steps for the release to be read.
    void tap(SDL_Keycode sym, SDL_Scancode scancode, int32_t held = 2, int32_t after = 2) {
        then([=] {
            push(SDL_KEYDOWN, sym, scancode);
            return true;
        });
        wait(held);
        then([=] {
            push(SDL_KEYUP, sym, scancode);
            return true;
        });
        wait(after);
    }
    template <class Screen>
    void waitFor(int32_t settle) {
        then([] { return testsupport::exampleScreen<Screen>() != nullptr; });
        wait(settle);
    }
    // Tab until the settings' focus cursor stands on the layout's widget of that name.
    void tabTo(const std::string& name) {
        auto pending = std::make_shared<int32_t>(0);
        then([this, name, pending] {
            if (*pending > 0) {
                --*pending;
                return false;
            }
            auto* settings = testsupport::exampleScreen<examples::SettingsState>();
            if (!settings || !settings->cursor) return false;
            if (settings->cursor->getCurrentWidget() == settings->_ui->getAsset(name)) return true;
            push(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB);
            push(SDL_KEYUP, SDLK_TAB, SDL_SCANCODE_TAB);
            *pending = 4;
            return false;
        });
    }

    std::deque<Action> plan;
    int32_t stepsRun = 0;
    std::string storageDir = testsupport::makeTestDir("example-play");
    testsupport::ScopedEnv storage{"VORUDA_STORAGE_DIR", storageDir};
};

TEST_F(ExamplePlayWindowTest, PlayedWithKeysAndEndedByQuit) {
    using examples::MazeState;
    using examples::SettingsState;
    using voruda::VorG;
    // Play, by the focus cursor and Enter.
    waitFor<SettingsState>(40);
    tabTo("play");
    tap(SDLK_RETURN, SDL_SCANCODE_RETURN);
    // In the maze: right to the first gem, a shot, and back with Escape.
    waitFor<MazeState>(40);
    tap(SDLK_RIGHT, SDL_SCANCODE_RIGHT, 60);
    tap(SDLK_SPACE, SDL_SCANCODE_SPACE);
    int32_t collected = -1, shots = -1;
    then([&] {
        auto* maze = testsupport::exampleScreen<MazeState>();
        collected = maze ? maze->collected : -1;
        shots = maze ? maze->bullets->length : -1;
        return true;
    });
    tap(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    // On Quit, the volume down one step and Quit pressed at once, before the volume tray saves
    // the change itself (a second after it).
    waitFor<SettingsState>(40);
    tabTo("quit");
    tap(SDLK_MINUS, SDL_SCANCODE_MINUS);
    double volume = -1;
    bool volumeInFile = true;
    then([&] {
        volume = VorG::sound ? VorG::sound->volume : -1;
        // The file itself: the store the game holds open would answer from memory.
        std::ifstream file(platform::sys::Storage::folder() + "/voruda.sol");
        std::stringstream text;
        text << file.rdbuf();
        volumeInFile = text.str().find("volume") != std::string::npos;
        return true;
    });
    tap(SDLK_RETURN, SDL_SCANCODE_RETURN, 2, 0);  // the loop ends as the release is read

    // The step hook: one action a step, and the window closed if the plan takes too long.
    const int32_t limit = 60 * 60;
    VorG::signals->preUpdate->add(runtime::Function::make([&](const runtime::Values&) {
        VorG::autoPause = false;  // another window of the server may hold the focus
        if (++stepsRun > limit) {
            if (auto* window = platform::window::Window::current()) window->close();
        } else if (!plan.empty() && plan.front()()) {
            plan.pop_front();
        }
        return runtime::Value();
    }));
    examples::ExampleStartUp::main();  // returns once the loop has ended

    EXPECT_LE(stepsRun, limit) << "the time limit closed the window, not Quit";
    EXPECT_TRUE(plan.empty()) << plan.size() << " actions left";
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(shots, 1);
    EXPECT_NEAR(volume, 0.9, 1e-9);
    EXPECT_FALSE(volumeInFile) << "saved before the quit";
    // The loop ended normally: the stage said "exiting", and the engine saved the volume. The
    // live stores forgotten, the slot is read from the file.
    platform::net::SharedObject::reset();
    auto slot = runtime::make<voruda::util::VorSave>();
    ASSERT_TRUE(slot->bind("voruda"));
    ASSERT_TRUE(slot->data->get("volume").isNumber());
    EXPECT_NEAR(slot->data->get("volume").asFloat(), 0.9, 1e-9);
}

}  // namespace
