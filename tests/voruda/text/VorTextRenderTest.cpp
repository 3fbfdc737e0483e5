#include <gtest/gtest.h>

#include <cstdint>
#include <random>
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

namespace {

// The picture of a text with a translucent border against the same picture composited the plain
// way: the border copies (as the text keeps them) drawn smoothed onto a cleared bitmap, then the
// text itself drawn over them as the text draws it. Texts, sizes, border styles, sizes,
// qualities and colours from a seeded sweep; every pixel must match.
TEST_F(VorTextRenderTest, ATranslucentBorderComposesAsTheSmoothedDrawWould) {
    using voruda::text::VorTextBorderStyle;
    std::mt19937 random(87);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const char* words[] = {"Button 7", "Wg", "A long label, with commas", "i|l.", "Quiet\nTwo lines", "%&@#"};
    const VorTextBorderStyle styles[] = {VorTextBorderStyle::SHADOW, VorTextBorderStyle::OUTLINE,
                                         VorTextBorderStyle::OUTLINE_FAST};
    int compared = 0;
    for (int round = 0; round < 40; ++round) {
        auto text = make<VorText>(0, 0, pick(0, 1) ? 0 : pick(20, 120), std::string(words[pick(0, 5)]), pick(6, 20));
        text->set_color(voruda::util::VorColor(0xFF000000u | static_cast<uint32_t>(random() & 0xFFFFFF)));
        const uint32_t alpha = static_cast<uint32_t>(pick(1, 254));
        const double size = pick(1, 8) * 0.5;
        text->setBorderStyle(styles[pick(0, 2)],
                             voruda::util::VorColor(alpha << 24 | static_cast<uint32_t>(random() & 0xFFFFFF)), size,
                             pick(1, 4) * 0.25);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + text->get_text());
        text->regenGraphic();
        ASSERT_TRUE(text->graphic && text->graphic->bitmap && text->_borderPixels);
        const BitmapData& shown = *text->graphic->bitmap;
        auto plain = make<BitmapData>(shown.get_width(), shown.get_height(), true, 0u);
        plain->draw(*text->_borderPixels, platform::geom::Matrix(), nullptr, platform::display::BlendMode::NORMAL,
                    nullptr, true);
        text->drawTextFieldTo(plain);
        for (int y = 0; y < shown.get_height(); ++y)
            for (int x = 0; x < shown.get_width(); ++x)
                ASSERT_EQ(shown.getPixel32(x, y), plain->getPixel32(x, y)) << "at " << x << "," << y;
        ++compared;
    }
    EXPECT_EQ(compared, 40);
}

}  // namespace
