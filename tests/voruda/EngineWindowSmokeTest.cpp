#include <gtest/gtest.h>

#include "platform/Loop.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/window/Window.h"
#include "runtime/Function.h"
#include "tests/support/EngineWindowFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/support/ThreeCameraState.h"
#include "voruda/VorG.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/util/VorSignal0.h"

using voruda::VorG;

namespace {

// The three-camera state in a real 960 × 540 window drawn by the GL renderer.
class EngineWindowSmokeTest : public testsupport::EngineWindowFixture {};

}  // namespace

TEST_F(EngineWindowSmokeTest, ThreeCamerasRenderTheirBlocksInAWindow) {
    ASSERT_EQ(window_->stage()->get_stageWidth(), 960);
    ASSERT_EQ(window_->stage()->get_stageHeight(), 540);
    startGame(testsupport::ThreeCameraState::staticClassInfo());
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
        ASSERT_TRUE(pass());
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
