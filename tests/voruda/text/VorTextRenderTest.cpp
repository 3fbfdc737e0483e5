#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/geom/ColorTransform.h"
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

// The picture of a text with a translucent border, held to two references. Composed: the
// border copies (as the text keeps them) drawn smoothed onto a cleared bitmap, then the text
// itself drawn over them as the text draws it. Faded: where the text has no ink, the picture of
// the same text with the same border made opaque, under the platform's own alpha transform of
// the border colour's alpha; so a fade of another alpha shows. Texts, sizes, border styles,
// sizes, qualities and colours from a seeded sweep; every pixel must match.
TEST_F(VorTextRenderTest, ATranslucentBorderComposesAsTheSmoothedDrawWould) {
    using voruda::text::VorTextBorderStyle;
    std::mt19937 random(87);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const char* words[] = {"Button 7", "Wg", "A long label, with commas", "i|l.", "Quiet\nTwo lines", "%&@#"};
    const VorTextBorderStyle styles[] = {VorTextBorderStyle::SHADOW, VorTextBorderStyle::OUTLINE,
                                         VorTextBorderStyle::OUTLINE_FAST};
    int compared = 0, faded = 0;
    for (int round = 0; round < 40; ++round) {
        const int fieldWidth = pick(0, 1) ? 0 : pick(20, 120);
        const std::string word = words[pick(0, 5)];
        const int fontSize = pick(6, 20);
        const uint32_t ink = 0xFF000000u | static_cast<uint32_t>(random() & 0xFFFFFF);
        const uint32_t alpha = static_cast<uint32_t>(pick(1, 254));
        const double size = pick(1, 8) * 0.5;
        const VorTextBorderStyle style = styles[pick(0, 2)];
        const uint32_t borderRgb = static_cast<uint32_t>(random() & 0xFFFFFF);
        const double quality = pick(1, 4) * 0.25;
        // The text with a border of the given alpha, or with none.
        auto drawn = [&](std::optional<uint32_t> borderAlpha) {
            auto text = make<VorText>(0, 0, fieldWidth, word, fontSize);
            text->set_color(voruda::util::VorColor(ink));
            if (borderAlpha)
                text->setBorderStyle(style, voruda::util::VorColor(*borderAlpha << 24 | borderRgb), size, quality);
            text->regenGraphic();
            return text;
        };
        auto text = drawn(alpha);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + text->get_text());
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

        auto opaque = drawn(0xFFu);
        auto bare = drawn(std::nullopt);
        ASSERT_TRUE(opaque->graphic && opaque->graphic->bitmap && bare->graphic && bare->graphic->bitmap);
        const BitmapData& letters = *bare->graphic->bitmap;
        ASSERT_EQ(opaque->graphic->bitmap->get_width(), shown.get_width());
        ASSERT_EQ(opaque->graphic->bitmap->get_height(), shown.get_height());
        ASSERT_EQ(letters.get_width(), shown.get_width());
        ASSERT_EQ(letters.get_height(), shown.get_height());
        auto reference = opaque->graphic->bitmap->clone();
        platform::geom::ColorTransform fade;
        fade.alphaMultiplier = alpha / 255.0;
        reference->colorTransform(reference->get_rect(), fade);
        // A pixel without alpha shows nothing, whatever colour it keeps.
        auto seen = [](uint32_t pixel) { return pixel >> 24 ? pixel : 0u; };
        for (int y = 0; y < shown.get_height(); ++y) {
            for (int x = 0; x < shown.get_width(); ++x) {
                if (letters.getPixel32(x, y) >> 24) continue;
                ASSERT_EQ(seen(shown.getPixel32(x, y)), seen(reference->getPixel32(x, y))) << "at " << x << "," << y;
                if (shown.getPixel32(x, y) >> 24) ++faded;
            }
        }
    }
    EXPECT_EQ(compared, 40);
    EXPECT_GT(faded, 40 * 20) << "the border shows beside the letters";
}

}  // namespace
