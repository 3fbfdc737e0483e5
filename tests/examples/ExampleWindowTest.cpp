#include <gtest/gtest.h>

#include <string>

#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "tests/examples/ExampleFixture.h"
#include "tests/support/EngineWindowFixture.h"
#include "tests/support/ReferenceImage.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"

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

}  // namespace
