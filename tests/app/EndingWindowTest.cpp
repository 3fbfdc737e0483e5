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
#include "tests/support/FakeClock.h"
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

// The program's window (the size, rate, colour, flags and title main opens it with) on the platform's loop with a
// fake clock. The loop draws nothing per frame: the run draws where it looks, since a GL frame
// at every step under the sanitizers would take minutes.
class WindowHost final : public EndingRun::Host {
public:
    WindowHost() {
        platform::Loop::setClock(clock_.function());
        platform::window::Window::Settings settings;
        settings.width = app::ApplicationMain::WINDOW_WIDTH;
        settings.height = app::ApplicationMain::WINDOW_HEIGHT;
        settings.frameRate = app::ApplicationMain::FRAME_RATE;
        settings.background = app::ApplicationMain::BACKGROUND;
        settings.flags = app::ApplicationMain::WINDOW_FLAGS;
        settings.title = app::ApplicationMain::TITLE;
        window_ = std::make_unique<platform::window::Window>(settings);
        window_->loop().setRenderFunction([](platform::display::Stage&) {});
    }
    ~WindowHost() override {
        window_.reset();
        platform::Loop::reset();
    }

    runtime::Ref<platform::display::Stage> stage() override { return window_->stage(); }
    // The clock moves to the loop's next frame, whatever frame rate the focus gives it.
    void frame() override {
        auto& loop = window_->loop();
        const int64_t target = loop.frameCount() + 1;
        if (loop.timeToNextFrame() == 0) window_->step();
        while (loop.frameCount() < target) {
            clock_.advance(std::max(loop.timeToNextFrame(), 0.001));
            window_->step();
        }
    }
    // The stage drawn by the GL renderer, read back before anything presents it.
    runtime::Ref<platform::display::BitmapData> render() {
        auto& stage = window_->stage();
        stage->renderTo(window_->renderer());
        return platform::gl::GlRenderer::readFramebuffer(stage->get_stageWidth(), stage->get_stageHeight());
    }

private:
    testsupport::FakeClock clock_;
    std::unique_ptr<platform::window::Window> window_;
};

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
