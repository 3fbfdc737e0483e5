#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/Loop.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/CpuRenderer.h"
#include "platform/text/Font.h"
#include "platform/window/Window.h"
#include "runtime/Resources.h"
#include "assets/EmbeddedResources.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PixelAssert.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDir.h"
#include "voruda/VorG.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/system/ui/VorFocusLostScreen.h"
#include "voruda/system/ui/VorSoundTray.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/util/VorTimer.h"

using voruda::VorG;

namespace {

// The volume tray and the focus-lost screen in a real 960 × 540 window: the GL renderer's
// picture matches the CPU renderer's within one step per channel.
class OverlayWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::window::Window::displayAvailable())
            GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server)";
        assets::registerEmbeddedResources();
        platform::text::Font::registerFont("Pixel Small", runtime::Resources::require("voruda/fonts/pixelsmall.ttf"));
        platform::Loop::setClock(clock_.function());
        voruda::util::VorTimer::resetStatics();
        voruda::tweens::VorTween::reset();
        VorG::initStatics();
        platform::window::Window::Settings settings;
        settings.width = 960;
        settings.height = 540;
        settings.title = "Overlay test";
        window_ = std::make_unique<platform::window::Window>(settings);
        platform::Lib::attach(window_->stage());
        game_ = runtime::make<voruda::VorGame>(480, 270, &voruda::VorState::staticClassInfo(), 1.0, 60, 60, true,
                                               false);
        platform::Lib::get_current()->addChild(game_);
        VorG::autoPause = false;
        for (int i = 0; i < 3; ++i) {
            clock_.advance(1000.0 / platform::Loop::kUnfocusedFrameRate + 0.1);
            ASSERT_TRUE(window_->step());
        }
    }
    void TearDown() override {
        if (game_ && game_->_state) game_->_state->destroy();
        game_ = nullptr;
        VorG::initStatics();
        voruda::util::VorTimer::resetStatics();
        voruda::tweens::VorTween::reset();
        platform::assets::Assets::reset();
        platform::text::Font::reset();
        platform::Lib::reset();
        window_.reset();
        platform::Loop::reset();
    }

    // The stage drawn by both renderers: GL first, read back before it is presented.
    void compare(const std::string& what, int32_t x, int32_t y, uint32_t expected) {
        auto& stage = window_->stage();
        stage->renderTo(window_->renderer());
        auto gl = platform::gl::GlRenderer::readFramebuffer(960, 540);
        auto cpu = runtime::make<platform::display::BitmapData>(960, 540, false, 0xFF000000u | stage->get_color());
        platform::render::CpuRenderer renderer(*cpu);
        stage->renderTo(renderer);
        auto pixels = [](platform::display::BitmapData& b) {
            return std::vector<uint32_t>(b.pixelData(), b.pixelData() + 960 * 540);
        };
        EXPECT_TRUE(testsupport::pixelsNear(pixels(*gl), pixels(*cpu), 960, kTolerance)) << what;
        // Not two blank pictures: the overlay is there.
        EXPECT_TRUE(testsupport::pixelNear(gl->getPixel32(x, y), expected, 2))
            << what << ": " << testsupport::hexColor(gl->getPixel32(x, y));
    }

    // One step per channel for rounding between the renderers.
    static constexpr int kTolerance = 1;

    std::string dir_ = testsupport::makeTestDir("overlay-window");
    testsupport::ScopedEnv storage_{"VORUDA_STORAGE_DIR", dir_};
    testsupport::FakeClock clock_;
    std::unique_ptr<platform::window::Window> window_;
    runtime::Ref<voruda::VorGame> game_;
};

TEST_F(OverlayWindowTest, TrayAndFocusLostScreenMatchTheCpuRenders) {
    // The X server's pointer rests at the window's centre, where the drawn arrow would cover the
    // probed pixel.
    VorG::mouse->set_visible(false);
    for (bool muted : {false, true}) {
        VorG::sound->set_volume(1);
        VorG::sound->muted = muted;
        game_->soundTray->show(true);
        // The middle of the tenth bar.
        compare(muted ? "tray, muted" : "tray, full bars", 530, 20, muted ? 0xFF808080u : 0xFFFFFFFFu);
    }
    game_->_focusLostScreen->set_visible(true);
    // The triangle: white at 0.65 over the half-dark overlay over the black camera.
    compare("focus-lost screen", 480, 270, 0xFFA6A6A6u);
}

}  // namespace
