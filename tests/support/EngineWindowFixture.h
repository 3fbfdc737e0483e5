#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "assets/EmbeddedResources.h"
#include "platform/Lib.h"
#include "platform/Loop.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/CpuRenderer.h"
#include "platform/text/Font.h"
#include "platform/ui/Mouse.h"
#include "platform/window/Window.h"
#include "runtime/Resources.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/BodyDeferral.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDir.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/system/VorSplash.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/util/VorTimer.h"

namespace testsupport {

// A real 960 × 540 window drawn by the GL renderer, on the platform's own loop and clock (a
// fake one, moved by hand), with fresh engine statics, the embedded assets and the default
// font. Skipped with a message when no display can be opened; a derived SetUp returns at once
// when IsSkipped().
class EngineWindowFixture : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 960;
    static constexpr int32_t kHeight = 540;

    void SetUp() override {
        if (!platform::window::Window::displayAvailable())
            GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server)";
        assets::registerEmbeddedResources();
        platform::text::Font::registerFont("Pixel Small", runtime::Resources::require("voruda/fonts/pixelsmall.ttf"));
        platform::Loop::setClock(clock_.function());
        voruda::util::VorTimer::resetStatics();
        voruda::tweens::VorTween::reset();
        voruda::system::VorSplash::reset();
        voruda::VorG::initStatics();
        platform::window::Window::Settings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.title = "Engine window test";
        window_ = std::make_unique<platform::window::Window>(settings);
        platform::Lib::attach(window_->stage());
        deferral.open();
    }
    void TearDown() override {
        deferral.close();
        if (game_ && game_->_state) game_->_state->destroy();
        game_ = nullptr;
        voruda::VorG::initStatics();
        voruda::system::VorSplash::reset();
        voruda::util::VorTimer::resetStatics();
        voruda::tweens::VorTween::reset();
        platform::assets::Assets::reset();
        platform::text::Font::reset();
        platform::Lib::reset();
        platform::ui::Mouse::reset();
        window_.reset();
        platform::Loop::reset();
    }

    // The game object (480 × 270, updates and draws at 60) put on the window's stage.
    void startGame(const runtime::ClassInfo& initialState, bool skipSplash = true) {
        game_ = runtime::make<voruda::VorGame>(480, 270, &initialState, 1.0, 60, 60, skipSplash, false);
        platform::Lib::get_current()->addChild(game_);
    }
    // One pass of the loop after a frame period longer than the unfocused one: one frame per
    // pass whatever the focus, and one step per frame through the capped accumulator.
    bool pass() {
        clock_.advance(1000.0 / platform::Loop::kUnfocusedFrameRate + 0.1);
        return window_->step();
    }

    struct Pictures {
        runtime::Ref<platform::display::BitmapData> gl, cpu;
    };
    // The stage drawn by both renderers: GL first, read back before it is presented, then the
    // CPU renderer over the stage's colour (compare them with pixelsOf and pixelsNear).
    Pictures renderBoth() {
        auto& stage = window_->stage();
        stage->renderTo(window_->renderer());
        Pictures p;
        p.gl = platform::gl::GlRenderer::readFramebuffer(kWidth, kHeight);
        p.cpu = runtime::make<platform::display::BitmapData>(kWidth, kHeight, false, 0xFF000000u | stage->get_color());
        platform::render::CpuRenderer renderer(*p.cpu);
        stage->renderTo(renderer);
        return p;
    }

    std::string dir_ = makeTestDir("engine-window");
    ScopedEnv storage_{"VORUDA_STORAGE_DIR", dir_};
    FakeClock clock_;
    std::unique_ptr<platform::window::Window> window_;
    runtime::Ref<voruda::VorGame> game_;
    testsupport::BodyDeferral deferral;
};

}  // namespace testsupport
