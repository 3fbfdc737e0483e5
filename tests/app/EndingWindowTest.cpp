// The shortest ending in a real window drawn by the GL renderer: the program started as main
// starts it on the window's stage, full screen as the program asks, played with the left mouse
// button alone through the stage's entry points, and its GL frames read back at the run's
// checkpoints and compared with the reference images the headless runs use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ApplicationMain.h"
#include "game/EndingPopup.h"
#include "platform/Loop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/window/Window.h"
#include "tests/support/EndingRun.h"
#include "tests/support/EndingWindowHost.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestDir.h"
#include "voruda/VorG.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"

namespace {

using testsupport::EndingRun;
using testsupport::ReferenceImage;
using voruda::VorG;

// The GL renderer rounds the scaled grid and blends text a little differently from the CPU
// renderer the references were drawn with; a misplaced or missing sprite still shows as far
// more than this.
constexpr ReferenceImage::Tolerance kGlTolerance{12, 0.01};
// At the punch's peak the camera shakes: the picture is displaced by whole window pixels, which
// at about 2.67 window pixels to a game pixel moves other edges across the sampled centres than
// at the references' 2×. The edges then differ, the picture itself does not.
constexpr ReferenceImage::Tolerance kGlShakeTolerance{12, 0.06};

using WindowHost = testsupport::EndingWindowHost;

class EndingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::window::Window::displayAvailable()) {
            if (std::getenv("CI")) FAIL() << "no display under CI";
            GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server)";
        }
        host_ = std::make_unique<WindowHost>();
        run_ = std::make_unique<EndingRun>(*host_);
        run_->onCheckpoint = [this](const std::string& name, platform::display::Stage&) {
            auto found = references_.find(name);
            if (found == references_.end()) return;
            auto picture = host_->render();
            const auto image = ReferenceImage::sample(*picture, ReferenceImage::Placement::of(*VorG::scaleMode));
            const bool shaking = name == "punch 1 peak";
            EXPECT_TRUE(image.matches("screen-" + found->second, shaking ? kGlShakeTolerance : kGlTolerance, outputDir_))
                << name;
            compared_.push_back(name);
        };
    }
    void TearDown() override {
        run_.reset();
        host_.reset();
    }

    std::unique_ptr<WindowHost> host_;
    std::unique_ptr<EndingRun> run_;
    std::string outputDir_ = testsupport::makeTestDir("ending-window");
    std::map<std::string, std::string> references_;
    std::vector<std::string> compared_;
};

}  // namespace

TEST_F(EndingWindowTest, Ending1PlaysFullScreenAndItsFramesMatchTheReferences) {
    references_ = EndingRun::ending1References();
    run_->start();
    // Other windows on the same X server may take the focus; the game keeps running then.
    VorG::autoPause = false;

    // The window took the screen, and the game is fitted into it at the game's own ratio.
    const auto& stage = host_->stage();
    const auto placement = ReferenceImage::Placement::of(*VorG::scaleMode);
    EXPECT_GT(stage->get_stageWidth(), 960);
    EXPECT_NEAR(placement.scaleX, stage->get_stageWidth() / 480.0, 0.01);
    EXPECT_NEAR(placement.scaleY, placement.scaleX, 0.01);

    run_->passDisclaimer();
    EndingRun::Report report = run_->playEnding({1, 3, 3, 3});
    const std::string ending = game::EndingPopup::getEndingText("ENDING1");
    ASSERT_GE(report.text.size(), ending.size());
    EXPECT_EQ(report.text.substr(report.text.size() - ending.size()), ending);
    EXPECT_EQ(report.soft, 1);
    EXPECT_EQ(report.punch, 3);
    EXPECT_EQ(report.smash, 0);
    EXPECT_EQ(compared_.size(), references_.size());
    for (const std::string& problem : run_->problems) ADD_FAILURE() << problem;
}
