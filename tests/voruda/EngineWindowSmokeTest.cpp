#include <gtest/gtest.h>

#include <memory>

#include "assets/EmbeddedResources.h"
#include "platform/Lib.h"
#include "platform/Loop.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/ui/Mouse.h"
#include "platform/window/Window.h"
#include "runtime/Function.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PixelAssert.h"
#include "tests/support/ThreeCameraState.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorTimer.h"

using runtime::make;
using voruda::VorG;

namespace {

// The three-camera state in a real 960 × 540 window drawn by the GL renderer, on the platform's
// own loop and clock (a fake one, moved by hand).
class EngineWindowSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::window::Window::displayAvailable())
            GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server)";
        platform::Loop::setClock(clock_.function());
        voruda::util::VorTimer::resetStatics();
        voruda::tweens::VorTween::reset();
        VorG::initStatics();
        platform::window::Window::Settings settings;
        settings.width = 960;
        settings.height = 540;
        settings.title = "Engine smoke test";
        window_ = std::make_unique<platform::window::Window>(settings);
        platform::Lib::attach(window_->stage());
    }

    void TearDown() override {
        if (game_ && game_->_state) game_->_state->destroy();
        game_ = nullptr;
        VorG::initStatics();
        voruda::util::VorTimer::resetStatics();
        voruda::tweens::VorTween::reset();
        platform::assets::Assets::reset();
        platform::Lib::reset();
        platform::ui::Mouse::reset();
        window_.reset();
        platform::Loop::reset();
    }

    testsupport::FakeClock clock_;
    std::unique_ptr<platform::window::Window> window_;
    runtime::Ref<voruda::VorGame> game_;
};

}  // namespace

TEST_F(EngineWindowSmokeTest, ThreeCamerasRenderTheirBlocksInAWindow) {
    assets::registerEmbeddedResources();
    ASSERT_EQ(window_->stage()->get_stageWidth(), 960);
    ASSERT_EQ(window_->stage()->get_stageHeight(), 540);
    game_ = make<voruda::VorGame>(480, 270, &testsupport::ThreeCameraState::staticClassInfo(), 1.0, 60, 60, true,
                                  false);
    platform::Lib::get_current()->addChild(game_);
    // Other windows on the same X server may take the focus; the game keeps running then.
    VorG::autoPause = false;
    int32_t steps = 0;
    VorG::signals->postUpdate->add(runtime::Function::make([&steps](const runtime::Values&) {
        ++steps;
        return runtime::Value();
    }));
    // A frame period longer than the unfocused one gives one frame per pass whatever the focus,
    // and the capped accumulator one step per frame.
    for (int i = 0; i < 120; ++i) {
        // Set again each pass: the X server's own pointer may send motion of its own.
        window_->stage()->onMouseMove(testsupport::kThreeCameraPointerX, testsupport::kThreeCameraPointerY);
        clock_.advance(1000.0 / platform::Loop::kUnfocusedFrameRate + 0.1);
        ASSERT_TRUE(window_->step());
    }
    EXPECT_EQ(steps, 120);

    // One more drawing, read back before it is presented.
    window_->stage()->renderTo(window_->renderer());
    auto pixels = platform::gl::GlRenderer::readFramebuffer(960, 540);
    for (const auto& p : testsupport::threeCameraPixels())
        EXPECT_TRUE(testsupport::pixelNear(pixels->getPixel32(p.x, p.y), 0xFF000000u | p.rgb, 2))
            << p.what << " at " << p.x << "," << p.y;
    for (const auto& p : testsupport::threeCameraCursorPixels())
        EXPECT_TRUE(testsupport::cursorPixelMatches(pixels->getPixel32(p.x, p.y) & 0xFFFFFF, p.dark))
            << p.what << " at " << p.x << "," << p.y;
}
