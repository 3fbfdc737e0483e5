#include <gtest/gtest.h>

#include "tests/support/EngineWindowFixture.h"
#include "tests/support/PixelAssert.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorState.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/debug/GraphicInteractive.h"
#include "voruda/system/debug/Window.h"

using voruda::VorG;

namespace {

// A resizable, closable debugger window with an icon on the stage above the game, in a real
// 960 × 540 window: the GL renderer's picture matches the CPU renderer's.
class DebugPanelWindowTest : public testsupport::EngineWindowFixture {
protected:
    void SetUp() override {
        EngineWindowFixture::SetUp();
        if (IsSkipped()) return;
        voruda::system::debug::Window::reset();
        startGame(voruda::VorState::staticClassInfo());
        VorG::autoPause = false;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(pass());
    }
    void TearDown() override {
        if (panel_) panel_->destroy();
        panel_ = nullptr;
        voruda::system::debug::Window::reset();
        EngineWindowFixture::TearDown();
    }

    runtime::Ref<voruda::system::debug::Window> panel_;
};

TEST_F(DebugPanelWindowTest, TheWindowMatchesTheCpuRender) {
    VorG::mouse->set_visible(false);
    auto icon = runtime::make<voruda::system::debug::GraphicInteractive>(0, 0);
    panel_ = runtime::make<voruda::system::debug::Window>("Debugger", icon, 220, 120, true, std::nullopt, true);
    panel_->set_x(40);
    panel_->set_y(30);
    window_->stage()->addChild(panel_);
    ASSERT_TRUE(pass());
    // It took the pointer on its first frame on the stage.
    EXPECT_TRUE(panel_->hasEventListener("mouseDown"));
    auto pictures = renderBoth();
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 1));
    // The body over the black camera, and the bar.
    EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(140, 90), 0xFF525252u, 2))
        << testsupport::hexColor(pictures.gl->getPixel32(140, 90));
    EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(190, 37), 0xFF000000u, 2))
        << testsupport::hexColor(pictures.gl->getPixel32(190, 37));
    EXPECT_GT(pictures.gl->getPixel32(255, 115) & 0xFFu, 0x40u) << "handle";
}

}  // namespace
