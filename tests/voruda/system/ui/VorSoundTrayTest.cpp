#include "voruda/system/ui/VorSoundTray.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Bitmap.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/system/ui/OverlayFixture.h"
#include "voruda/VorG.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"

using voruda::VorG;
using voruda::system::ui::VorSoundTray;

namespace {

class VorSoundTrayTest : public testsupport::OverlayFixture {
protected:
    void SetUp() override {
        OverlayFixture::SetUp();
        start();
    }
    VorSoundTray& tray() { return *game->soundTray; }
    int32_t lit() {
        int32_t n = 0;
        for (const auto& bar : tray()._bars) n += bar->get_alpha() == 1;
        return n;
    }
};

TEST_F(VorSoundTrayTest, BuiltHiddenAboveTheTopAndCentred) {
    EXPECT_FALSE(tray().get_visible());
    EXPECT_FALSE(tray().active);
    EXPECT_DOUBLE_EQ(tray().get_scaleX(), 2);
    // The background and the text field's box at y 16: 46 tray pixels, 92 on the stage.
    EXPECT_DOUBLE_EQ(tray().get_height(), 92);
    EXPECT_DOUBLE_EQ(tray().get_y(), -92);
    EXPECT_DOUBLE_EQ(tray().get_x(), 400);
    ASSERT_EQ(tray()._bars.size(), 10u);
    for (int k = 1; k <= 10; ++k) {
        const auto& bar = tray()._bars[k - 1];
        EXPECT_DOUBLE_EQ(bar->get_x(), 10 + 6 * (k - 1));
        EXPECT_DOUBLE_EQ(bar->get_y() + bar->get_height(), 15);
        EXPECT_EQ(bar->get_bitmapData()->get_height(), k);
    }
    // The game's last children: the tray, then the focus-lost screen.
    int32_t n = game->get_numChildren();
    EXPECT_EQ(game->getChildAt(n - 2), game->soundTray);
}

TEST_F(VorSoundTrayTest, LitBarsFollowTheVolumeAndMute) {
    struct Case {
        double volume;
        bool muted;
        int32_t lit;
    };
    for (const Case& c : std::vector<Case>{{0.5, false, 5}, {0.25, false, 3}, {0.05, false, 1}, {0.04, false, 0},
                                           {1, true, 0}, {1, false, 10}}) {
        SCOPED_TRACE(c.volume);
        VorG::sound->set_volume(c.volume);
        VorG::sound->muted = c.muted;
        tray().show(true);
        EXPECT_EQ(lit(), c.lit);
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(tray()._bars[i]->get_alpha(), int32_t(i) < c.lit ? 1 : 0.5);
    }
    EXPECT_EQ(VorG::sound->list->length, 0);  // silent shows play no beep
}

TEST_F(VorSoundTrayTest, HoldsASecondThenSlidesAtTwiceTheGameHeight) {
    tray().show(true);
    tray().update(500);
    tray().show(true);  // a second change starts the second again
    tray().update(999);
    EXPECT_DOUBLE_EQ(tray().get_y(), 0);
    tray().update(1);
    tray().update(1);
    EXPECT_DOUBLE_EQ(tray().get_y(), 0);  // the frame that ends the wait does not move
    tray().update(100);
    EXPECT_DOUBLE_EQ(tray().get_y(), -54);  // 0.1 s × 270 × 2
    EXPECT_TRUE(tray().active);
    tray().update(100);
    EXPECT_FALSE(tray().active);
    EXPECT_FALSE(tray().get_visible());
    EXPECT_DOUBLE_EQ(tray().get_y(), -108);
}

TEST_F(VorSoundTrayTest, RendersFullAndMuted) {
    step();  // the game's black camera under the tray
    for (bool muted : {false, true}) {
        VorG::sound->set_volume(1);
        VorG::sound->muted = muted;
        tray().show(true);
        auto picture = headless->render();
        writePng(*picture, muted ? "tray-muted" : "tray-full");
        // The tenth bar's middle: white when lit, half-lit over the dark strip when muted.
        uint32_t bar = picture->getPixel32(400 + 2 * 65, 2 * 10);
        EXPECT_TRUE(testsupport::pixelNear(bar, muted ? 0xFF808080u : 0xFFFFFFFFu, 2)) << testsupport::hexColor(bar);
        // The strip: black at alpha 0x7F over the game's black camera.
        EXPECT_TRUE(testsupport::pixelNear(picture->getPixel32(404, 2), 0xFF000000u, 1));
    }
}

}  // namespace
