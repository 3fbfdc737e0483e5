#include <gtest/gtest.h>

#include <string>

#include "tests/support/EngineWindowFixture.h"
#include "tests/support/PixelAssert.h"
#include "voruda/VorG.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/system/ui/VorFocusLostScreen.h"
#include "voruda/system/ui/VorSoundTray.h"

using voruda::VorG;

namespace {

// The volume tray and the focus-lost screen in a real 960 × 540 window: the GL renderer's
// picture matches the CPU renderer's within one step per channel.
class OverlayWindowTest : public testsupport::EngineWindowFixture {
protected:
    void SetUp() override {
        EngineWindowFixture::SetUp();
        if (IsSkipped()) return;
        startGame(voruda::VorState::staticClassInfo());
        VorG::autoPause = false;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(pass());
    }

    void compare(const std::string& what, int32_t x, int32_t y, uint32_t expected) {
        auto pictures = renderBoth();
        EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                            kWidth, kTolerance))
            << what;
        // Not two blank pictures: the overlay is there.
        EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(x, y), expected, 2))
            << what << ": " << testsupport::hexColor(pictures.gl->getPixel32(x, y));
    }

    // One step per channel for rounding between the renderers.
    static constexpr int kTolerance = 1;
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
