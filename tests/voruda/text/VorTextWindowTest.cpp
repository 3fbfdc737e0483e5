#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Lib.h"
#include "platform/Loop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/window/Window.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/text/TextFixture.h"
#include "tests/voruda/text/TextScene.h"

namespace {

// The text scene in a real window drawn by the GL renderer, against the CPU renderer's picture.
class VorTextWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::window::Window::displayAvailable())
            GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server)";
        platform::window::Window::Settings settings;
        settings.width = testsupport::kTextSceneWidth;
        settings.height = testsupport::kTextSceneHeight;
        settings.title = "Text window test";
        window_ = std::make_unique<platform::window::Window>(settings);
        platform::Lib::attach(window_->stage());
        testsupport::startCameraGame(1, 1, true);
        testsupport::registerPixelFont();
    }
    void TearDown() override {
        if (!window_) return;
        testsupport::endCameraGame();
        platform::text::FontRegistry::reset();
        platform::assets::Assets::reset();
        platform::Lib::reset();
        window_.reset();
        platform::Loop::reset();
    }

    std::unique_ptr<platform::window::Window> window_;
};

// Both renderers blend the half-opaque outline over the camera's colour and the opaque letters
// over it; they agree within 2 of 255 in every channel of every pixel.
TEST_F(VorTextWindowTest, AHalfOpaqueOutlineDrawnByTheWindowMatchesTheCpuPicture) {
    auto scene = testsupport::textScene(true);
    auto cpu = testsupport::renderTextScene(scene);
    window_->stage()->addChild(scene.camera->flashSprite);
    window_->stage()->renderTo(window_->renderer());
    auto gl = platform::gl::GlRenderer::readFramebuffer(testsupport::kTextSceneWidth, testsupport::kTextSceneHeight);
    ASSERT_TRUE(gl);
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*gl), testsupport::pixelsOf(*cpu),
                                        testsupport::kTextSceneWidth, 2));
    // The outline is there at all: a half-orange pixel left of the first letter's ink.
    int blended = 0;
    for (uint32_t p : testsupport::pixelsOf(*cpu))
        blended += testsupport::pixelNear(p, 0xFF8F5820u, 3) ? 1 : 0;
    EXPECT_GT(blended, 20);
    window_->stage()->removeChild(scene.camera->flashSprite);
    testsupport::endTextScene(scene);
}

}  // namespace
