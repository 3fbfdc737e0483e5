/*
 * Renders small gradients and checks them pixel by pixel: direction, stop positions, banding, size
 * limits, interpolation, and overlaying onto an existing bitmap or sprite. Exact comparisons are
 * used where the colour is flat or two renderings must agree, and a tolerance where a pixel is
 * sampled from a ramp. The fixture resets the shared VorG state around each test, because sprite
 * creation registers bitmaps there.
 */
#include "voruda/util/VorGradient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Error.h"
#include "tests/support/PixelAssert.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using testsupport::pixelNear;
using voruda::VorG;
using voruda::VorSprite;
using voruda::util::VorGradient;

namespace {

constexpr uint32_t RED = 0xFFFF0000u, GREEN = 0xFF00FF00u, BLUE = 0xFF0000FFu;

class VorGradientTest : public ::testing::Test {
protected:
    // Reset on both sides, so bitmaps registered by one test are not found by the next or by other
    // suites.
    void SetUp() override { VorG::initStatics(); }
    void TearDown() override { VorG::initStatics(); }

    // Compares each pixel with column 0, so a bitmap one pixel wide is uniform by definition.
    static bool rowUniform(const BitmapData& b, int y) {
        for (int x = 1; x < b.get_width(); ++x)
            if (b.getPixel32(x, y) != b.getPixel32(0, y)) return false;
        return true;
    }
    static bool columnUniform(const BitmapData& b, int x) {
        for (int y = 1; y < b.get_height(); ++y)
            if (b.getPixel32(x, y) != b.getPixel32(x, 0)) return false;
        return true;
    }
    static int red(uint32_t p) { return int(p >> 16 & 0xFF); }
};

TEST_F(VorGradientTest, RotationsTurnTheColourAxis) {
    struct Case {
        int32_t rotation;
        bool alongRows;  // each row one colour (the colours run down or up)
        // Red's end: the first row or column when true, the last otherwise.
        bool redFirst;
    };
    // Rotation 0 runs left to right and 90 runs top to bottom; 180 and 270 are the same axes with
    // the colours reversed.
    const std::vector<Case> cases = {{0, false, true}, {90, true, true}, {180, false, false}, {270, true, false}};
    for (const Case& c : cases) {
        auto b = VorGradient::createGradientBitmapData(16, 16, {RED, BLUE}, 1, c.rotation);
        ASSERT_EQ(b->get_width(), 16);
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(c.alongRows ? rowUniform(*b, i) : columnUniform(*b, i)) << c.rotation << " line " << i;
        }
        const uint32_t first = c.alongRows ? b->getPixel32(0, 0) : b->getPixel32(0, 0);
        const uint32_t last = c.alongRows ? b->getPixel32(0, 15) : b->getPixel32(15, 0);
        // Over 16 pixels the ramp changes by about 255 / 16 = 16 levels a pixel, so the end lines
        // are close to the pure colours but need not equal them.
        EXPECT_TRUE(pixelNear(c.redFirst ? first : last, RED, 16)) << c.rotation;
        EXPECT_TRUE(pixelNear(c.redFirst ? last : first, BLUE, 16)) << c.rotation;
    }
}

TEST_F(VorGradientTest, StopRatiosAndAlphas) {
    struct Case {
        std::vector<uint32_t> colors;
        std::vector<int32_t> ratio;
    };
    // Stops are multiples of 255 / (n - 1) cut to an integer, with the last one set to 255. Five
    // colours step by 63, giving 0, 63, 126, 189 and then 255 rather than 252. A single colour
    // still gets two stops.
    const std::vector<Case> cases = {
        {{RED, BLUE}, {0, 255}},
        {{RED, GREEN, BLUE}, {0, 127, 255}},
        {{RED, GREEN, BLUE, RED}, {0, 85, 170, 255}},
        {{RED, GREEN, BLUE, RED, GREEN}, {0, 63, 126, 189, 255}},
        {{RED}, {0, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VorGradient::createGradientMatrix(10, 10, c.colors)->ratio, c.ratio) << c.colors.size();
    auto g = VorGradient::createGradientMatrix(10, 10, {0x80FF0000u, 0x00FFFFFFu, 0xFF000000u});
    // Alpha is split from each colour and scaled to 0..1, so 0x80 becomes 128 / 255.
    EXPECT_EQ(g->alpha, (std::vector<double>{128 / 255.0, 0, 1}));

    // The middle of three colours sits at stop 127 of 255: about pixel 127 of 256.
    auto b = VorGradient::createGradientBitmapData(256, 1, {RED, GREEN, BLUE}, 1, 0);
    EXPECT_TRUE(pixelNear(b->getPixel32(127, 0), GREEN, 6));
    // Seven stops before the middle, red is still fading: 255 * 7 / 127 is about 14. Past the
    // middle only green and blue mix, so red must be exactly 0.
    EXPECT_GT(red(b->getPixel32(120, 0)), 10);
    EXPECT_EQ(red(b->getPixel32(135, 0)), 0);
}

TEST_F(VorGradientTest, ChunksMakeBandsAndAShortLastBandStaysTransparent) {
    auto banded = VorGradient::createGradientBitmapData(4, 16, {RED, BLUE}, 4);
    std::set<uint32_t> bands;
    for (int band = 0; band < 4; ++band) {
        // Rows within a band must match its first row exactly, since a chunk is one colour
        // repeated, not a finer ramp.
        for (int row = 1; row < 4; ++row)
            EXPECT_EQ(banded->getPixel32(0, band * 4 + row), banded->getPixel32(0, band * 4)) << band;
        EXPECT_TRUE(rowUniform(*banded, band * 4));
        bands.insert(banded->getPixel32(0, band * 4));
    }
    // The set drops duplicates, so a size of 4 proves that no two bands share a colour.
    EXPECT_EQ(bands.size(), 4u);

    // Height 10 in chunks of 3: three bands of three rows, and row 9 is never drawn.
    auto cut = VorGradient::createGradientBitmapData(4, 10, {RED, BLUE}, 3);
    for (int y = 0; y < 9; ++y) EXPECT_EQ(cut->getPixel32(2, y) >> 24, 0xFFu) << y;
    // Rows 3 to 5 form the second band, and the change of colour falls between rows 2 and 3.
    EXPECT_EQ(cut->getPixel32(2, 3), cut->getPixel32(2, 5));
    EXPECT_NE(cut->getPixel32(2, 2), cut->getPixel32(2, 3));
    EXPECT_EQ(cut->getPixel32(0, 9), 0u);
    EXPECT_EQ(cut->getPixel32(3, 9), 0u);

    // A chunk of 0 counts as 1.
    auto zero = VorGradient::createGradientBitmapData(4, 16, {RED, BLUE}, 0);
    auto one = VorGradient::createGradientBitmapData(4, 16, {RED, BLUE}, 1);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(zero->getPixel32(0, y), one->getPixel32(0, y)) << y;
}

TEST_F(VorGradientTest, SizesAndInterpolation) {
    // Sizes below 1 are raised to 1, while a width that is too large throws.
    auto tiny = VorGradient::createGradientBitmapData(0, 0, {RED, BLUE});
    EXPECT_EQ(tiny->get_width(), 1);
    EXPECT_EQ(tiny->get_height(), 1);
    EXPECT_TRUE(tiny->get_transparent());
    EXPECT_THROW(VorGradient::createGradientBitmapData(100000, 1, {RED, BLUE}), runtime::Error);

    // Black to white: linear-RGB interpolation brightens the middle against plain RGB.
    auto rgb = VorGradient::createGradientBitmapData(1, 64, {0xFF000000u, 0xFFFFFFFFu}, 1, 90, true);
    auto linear = VorGradient::createGradientBitmapData(1, 64, {0xFF000000u, 0xFFFFFFFFu}, 1, 90, false);
    EXPECT_NEAR(red(rgb->getPixel32(0, 32)), 128, 8);
    // Half intensity in linear light encodes to about 188 in sRGB, some 60 above the plain
    // midpoint of 128, so a margin of 30 separates the two modes clearly.
    EXPECT_GT(red(linear->getPixel32(0, 32)), red(rgb->getPixel32(0, 32)) + 30);
}

TEST_F(VorGradientTest, ArrayReadsTheFirstColumnOfEachRow) {
    auto rows = VorGradient::createGradientArray(5, 12, {RED, BLUE});
    auto b = VorGradient::createGradientBitmapData(5, 12, {RED, BLUE});
    ASSERT_EQ(rows.size(), 12u);
    // The array holds one colour per row, so a gradient running across would show only its
    // starting colour.
    for (int y = 0; y < 12; ++y) EXPECT_EQ(rows[std::size_t(y)], b->getPixel32(0, y)) << y;
    // Across (rotation 0) every row starts with the first colour.
    for (uint32_t p : VorGradient::createGradientArray(32, 3, {RED, BLUE}, 1, 0)) EXPECT_TRUE(pixelNear(p, RED, 16));
}

TEST_F(VorGradientTest, OverlayClipsToTheDestinationAndBlends) {
    auto dest = make<BitmapData>(10, 10, true, 0xFFFFFFFFu);
    // Two equal colours make a flat fill, which allows exact checks. The 20 by 20 overlay placed
    // at x = 5 covers columns 5 to 9 of the destination, leaves column 4 white, and the same
    // bitmap is returned.
    EXPECT_EQ(VorGradient::overlayGradientOnBitmapData(dest, 20, 20, {RED, RED}, 5, 0), dest);
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(dest->getPixel32(4, y), 0xFFFFFFFFu) << y;
        EXPECT_EQ(dest->getPixel32(5, y), RED) << y;
        EXPECT_EQ(dest->getPixel32(9, y), RED) << y;
    }

    // Half-transparent red over white.
    auto blended = make<BitmapData>(4, 4, true, 0xFFFFFFFFu);
    VorGradient::overlayGradientOnBitmapData(blended, 4, 4, {0x80FF0000u, 0x80FF0000u});
    // Alpha 0x80 leaves 127/255 of the white, so green and blue end at about 127 (7F) while red
    // stays full.
    EXPECT_TRUE(pixelNear(blended->getPixel32(2, 2), 0xFFFF7F7Fu, 2));
}

TEST_F(VorGradientTest, SpriteForms) {
    auto sprite = VorGradient::createGradientVorSprite(6, 8, {RED, BLUE});
    ASSERT_TRUE(sprite->get_pixels());
    EXPECT_EQ(sprite->get_pixels()->get_width(), 6);
    EXPECT_EQ(sprite->frameHeight, 8);
    // The new sprite's bitmap must have a key in the shared bitmap front end.
    EXPECT_TRUE(VorG::bitmap->findKeyForBitmap(sprite->get_pixels()));
    EXPECT_TRUE(pixelNear(sprite->get_pixels()->getPixel32(3, 0), RED, 24));

    auto dest = make<VorSprite>();
    dest->makeGraphic(8, 8, voruda::util::VorColor::WHITE, true);
    EXPECT_EQ(VorGradient::overlayGradientOnVorSprite(dest, 40, 4, {BLUE, BLUE}, 0, 2), dest);
    // Read after the overlay, so these are the blended pixels. The 40 by 4 strip at y = 2 is
    // clipped to the 8 pixel width and fills rows 2 to 5; rows 1 and 6 stay white.
    auto pixels = dest->get_pixels();
    EXPECT_EQ(pixels->getPixel32(7, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixels->getPixel32(0, 2), BLUE);
    EXPECT_EQ(pixels->getPixel32(7, 5), BLUE);
    EXPECT_EQ(pixels->getPixel32(7, 6), 0xFFFFFFFFu);
    // A null destination gives a null result rather than an error.
    EXPECT_FALSE(VorGradient::overlayGradientOnVorSprite(nullptr, 4, 4, {BLUE, BLUE}));
}

}  // namespace
