#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextField.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/text/TextFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/text/VorText.h"
#include "voruda/text/VorTextBorderStyle.h"
#include "tests/voruda/text/TextScene.h"

using platform::display::BitmapData;
using runtime::make;
using voruda::VorG;
using voruda::text::VorText;

namespace {

class VorTextRenderTest : public testsupport::TextFixture {};

// Drawn through the camera, every letter's ink lies in the box the field's layout gives that
// letter, moved to the sprite's place; the rest of the view keeps the camera's colour.
TEST_F(VorTextRenderTest, ATextDrawnThroughACameraPutsItsInkWhereTheLayoutSays) {
    auto scene = testsupport::textScene(false);
    auto rendered = testsupport::renderTextScene(scene);
    ASSERT_TRUE(rendered);
    const auto& t = *scene.text;
    const auto& field = *t.textField;
    int ink = 0;
    for (int y = 0; y < rendered->get_height(); ++y) {
        for (int x = 0; x < rendered->get_width(); ++x) {
            uint32_t p = rendered->getPixel32(x, y);
            if (p == testsupport::kTextSceneBackground) continue;
            ++ink;
            // Only the letters' white is on the background: no smoothing, no border.
            ASSERT_EQ(p, 0xFFFFFFFFu) << x << "," << y;
            bool inAGlyph = false;
            for (int32_t k = 0; k < field.get_length() && !inAGlyph; ++k) {
                auto box = field.getCharBoundaries(k);
                inAGlyph = box && x >= t.x + box->x && x < t.x + box->x + box->width && y >= t.y + box->y &&
                           y < t.y + box->y + box->height;
            }
            ASSERT_TRUE(inAGlyph) << "ink outside every letter at " << x << "," << y;
        }
    }
    EXPECT_GT(ink, 40);
    // The picture itself, at the sprite's place.
    const auto& picture = *t.graphic->bitmap;
    for (int y = 0; y < picture.get_height(); ++y) {
        for (int x = 0; x < picture.get_width(); ++x) {
            if (!(picture.getPixel32(x, y) >> 24)) continue;
            ASSERT_EQ(rendered->getPixel32(int(t.x) + x, int(t.y) + y), 0xFFFFFFFFu) << x << "," << y;
        }
    }
    testsupport::endTextScene(scene);
}

}  // namespace
