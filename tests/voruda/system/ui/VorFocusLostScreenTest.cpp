/*
 * Takes the focus away from a headless game and probes the rendered stage for the dark overlay and
 * the triangle on it. Two window widths are tried, the second wider than the game area, so the
 * screen must cover the side margins as well. Giving the focus back hides it again.
 */
#include "voruda/system/ui/VorFocusLostScreen.h"

#include <gtest/gtest.h>

#include "tests/support/PixelAssert.h"
#include "tests/voruda/system/ui/OverlayFixture.h"
#include "voruda/VorG.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"

namespace {

class VorFocusLostScreenTest : public testsupport::OverlayFixture {
protected:
    void SetUp() override {
        OverlayFixture::SetUp();
        start();
    }
    // Whether a stage pixel lies under the triangle: near white rather than the dark overlay.
    bool bright(const platform::display::BitmapData& picture, int32_t x, int32_t y) {
        // The picture is grey, so the blue byte is enough. Half-dark white is 0x7F and stays below
        // the limit, while the triangle lies above it even over black.
        return (picture.getPixel32(x, y) & 0xFF) > 0x80;
    }
};

TEST_F(VorFocusLostScreenTest, CoversTheStageWithThePlayTriangle) {
    auto& screen = game->_focusLostScreen;
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->get_visible());
    // Last child, so it draws over everything else in the game.
    EXPECT_EQ(game->getChildAt(game->get_numChildren() - 1), screen);
    headless->focus(false);
    ASSERT_TRUE(screen->get_visible());
    struct Case {
        int32_t width, height;
        int32_t left, right, top, bottom, middle;  // the triangle, in stage pixels
    };
    // At 1280 the 960-wide game area sits 160 pixels in, which moves the triangle from 390 to 550.
    for (const Case& c : {Case{960, 540, 390, 570, 180, 360, 270}, Case{1280, 540, 550, 730, 180, 360, 270}}) {
        SCOPED_TRACE(c.width);
        headless->resize(c.width, c.height);
        // Cancels the game's own offset, so the overlay starts at the window's left edge.
        EXPECT_DOUBLE_EQ(screen->get_x(), -voruda::VorG::scaleMode->offset->x);
        auto picture = headless->render();
        writePng(*picture, "focus-lost-" + std::to_string(c.width));
        // Probes just inside and outside the edges. The left side is bright near top and bottom,
        // the right side is probed at mid-height, where the tip is.
        EXPECT_TRUE(bright(*picture, c.left + 2, c.middle));
        EXPECT_FALSE(bright(*picture, c.left - 2, c.middle));
        EXPECT_TRUE(bright(*picture, c.right - 3, c.middle));
        EXPECT_FALSE(bright(*picture, c.right + 2, c.middle));
        EXPECT_TRUE(bright(*picture, c.left + 2, c.top + 3));
        EXPECT_FALSE(bright(*picture, c.left + 2, c.top - 2));
        EXPECT_TRUE(bright(*picture, c.left + 2, c.bottom - 3));
        // The overlay darkens the stage's corners too (the white stage shows at half).
        EXPECT_TRUE(testsupport::pixelNear(picture->getPixel32(c.width - 1, c.height - 1), 0xFF000000u, 1) ||
                    testsupport::pixelNear(picture->getPixel32(c.width - 1, c.height - 1), 0xFF7F7F7Fu, 2))
            << testsupport::hexColor(picture->getPixel32(c.width - 1, c.height - 1));
    }
    headless->focus(true);
    EXPECT_FALSE(screen->get_visible());
}

}  // namespace
