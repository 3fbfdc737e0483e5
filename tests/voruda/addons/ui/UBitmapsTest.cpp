/*
 * Exercises the toolkit's static bitmap helpers: finding images, making scaled copies under
 * derived keys, scaling tile sheets and turning pixels into layers of 0 and 1. Sources go into the
 * fixture's image library, and stored results are read back from the engine's bitmap cache by key.
 * Several tests compare the cache's size before and after a call to show that it stored nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Exception.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/graphics/VorGraphic.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::addons::ui::U;

namespace {

class UBitmapsTest : public testsupport::ToolkitImageFixture {
protected:
    void SetUp() override {
        // Must run first, because it creates the `library` that receives the image below.
        ToolkitImageFixture::SetUp();
        // 100 × 40: the left half red, the right half blue.
        auto image = make<BitmapData>(100, 40, true, 0xFFFF0000u);
        // The colour edge at x = 50 shows where a source column lands after scaling.
        image->fillRect({50, 0, 50, 40}, 0xFF0000FFu);
        library->images["assets/gfx/panel.png"] = image;
    }
    // Gives the exception's text, or an empty string when nothing was thrown, so comparing with a
    // message also fails if the call returns normally. Exceptions of other types pass through.
    static std::string thrownText(const std::function<void()>& f) {
        try {
            f();
        } catch (const runtime::Exception& e) {
            return e.text();
        }
        return "";
    }
    // A 64 × 32 sheet of 16 × 16 tiles, each one colour with a marked top-left pixel.
    static Ref<BitmapData> sheet() {
        std::vector<uint32_t> pixels;
        // Tiles are numbered from 1, row by row, and the number times 0x10 is the blue value: the
        // second tile is 0xFF000020 and the eighth, at the bottom right, 0xFF000080.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                pixels.push_back(x % 16 == 0 && y % 16 == 0 ? 0xFFFFFFFFu : 0xFF000000u | uint32_t((y / 16) * 4 + x / 16 + 1) * 0x10);
        return testsupport::bitmapOf(64, 32, pixels);
    }
};

TEST_F(UBitmapsTest, GetBmpAsksTheBitmapCacheFirst) {
    // A 3 × 3 bitmap under the path of a 100 × 40 library image makes it clear which source
    // answered.
    auto cached = make<BitmapData>(3, 3);
    VorG::bitmap->add(Value(cached), false, "assets/gfx/panel.png");
    // Forgets earlier lookups, so an empty list after the call proves that the library was not
    // asked.
    library->asked.clear();
    EXPECT_EQ(U::getBmp(Value("assets/gfx/panel.png")), cached);
    EXPECT_TRUE(library->asked.empty());
    EXPECT_EQ(U::getBmp(Value(VorG::bitmap->get("assets/gfx/panel.png"))), cached);
    auto own = make<BitmapData>(2, 2);
    EXPECT_EQ(U::getBmp(Value(own)), own);
    // With the cache entry gone, the same path falls through to the library, which gives the image
    // 100 pixels wide.
    VorG::bitmap->removeByKey("assets/gfx/panel.png");
    auto loaded = U::getBmp(Value("assets/gfx/panel.png"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->get_width(), 100);
    // An unknown path and a value that is no image source both give null instead of throwing.
    EXPECT_FALSE(U::getBmp(Value("assets/gfx/missing.png")));
    EXPECT_FALSE(U::getBmp(Value(5)));
}

TEST_F(UBitmapsTest, ScaledImagesAreMadeOncePerSize) {
    std::size_t cached = VorG::bitmap->size();
    // The natural size, or -1 for both sides, needs no scaling: the plain path comes back and the
    // cache does not grow.
    EXPECT_EQ(U::loadScaledImage("panel", 100, 40), "assets/gfx/panel.png");
    EXPECT_EQ(U::loadScaledImage("panel", -1, -1), "assets/gfx/panel.png");
    EXPECT_EQ(VorG::bitmap->size(), cached);
    EXPECT_FALSE(U::loadScaledImage("missing", 10, 10));

    // The key and the bitmap use the width cut to 200, but the matrix keeps the fraction: 200.7 /
    // 100 = 2.007 across and 80 / 40 = 2 down.
    auto key = U::loadScaledImage("panel", 200.7, 80, false);
    EXPECT_EQ(key, "assets/gfx/panel.png_200x80");
    EXPECT_DOUBLE_EQ(U::getMatrix().a, 2.007);
    EXPECT_DOUBLE_EQ(U::getMatrix().d, 2);
    auto bmp = VorG::bitmap->get(*key)->bitmap;
    ASSERT_EQ(bmp->get_width(), 200);
    EXPECT_EQ(bmp->get_height(), 80);
    // The red half ends at 50 × 2.007 = 100.35 (nearest pixel without smoothing).
    EXPECT_EQ(bmp->getPixel32(99, 40), 0xFFFF0000u);
    // The pixel centre 101.5 / 2.007 = 50.6 lies in the blue half, while 99.5 / 2.007 = 49.6 is
    // still red.
    EXPECT_EQ(bmp->getPixel32(101, 40), 0xFF0000FFu);
    // The matrix is shared by all calls. Set to identity here, it would read 2.007 again if the
    // next call scaled the image anew.
    U::getMatrix().identity();
    EXPECT_EQ(U::loadScaledImage("panel", 200.7, 80, false), key);
    EXPECT_EQ(U::getMatrix().a, 1);  // nothing drawn the second time
}

TEST_F(UBitmapsTest, MonoScaledImages) {
    // A factor this close to 1 counts as unscaled, yet the source image itself ends up in the
    // cache under its path.
    EXPECT_EQ(U::loadMonoScaledImage("panel", 1.0005), "assets/gfx/panel.png");
    ASSERT_TRUE(VorG::bitmap->get("assets/gfx/panel.png"));
    EXPECT_EQ(VorG::bitmap->get("assets/gfx/panel.png")->bitmap->get_width(), 100);

    EXPECT_EQ(U::loadMonoScaledImage("panel", 0.5), "assets/gfx/panel.png_ScaleX0.5");
    EXPECT_EQ(VorG::bitmap->get("assets/gfx/panel.png_ScaleX0.5")->bitmap->get_width(), 50);
    // With the cache flag the image is the one the cache holds under the path.
    EXPECT_EQ(U::loadMonoScaledImage("panel", 2, true, true), "assets/gfx/panel.png_ScaleX2");
    EXPECT_FALSE(U::loadMonoScaledImage("missing", 2, true, true));

    // Zero and negative factors throw, and the unchanged size shows that they leave nothing in the
    // cache.
    std::size_t cached = VorG::bitmap->size();
    EXPECT_EQ(thrownText([] { U::loadMonoScaledImage("panel", 0); }),
              "Error! Scale must be positive & > 0! (Scale was = 0)");
    EXPECT_EQ(thrownText([] { U::loadMonoScaledImage("panel", -1.5); }),
              "Error! Scale must be positive & > 0! (Scale was = -1.5)");
    EXPECT_EQ(VorG::bitmap->size(), cached);

    // Solid: white at half alpha becomes mid-grey at half alpha.
    library->images["assets/gfx/ghost.png"] = make<BitmapData>(4, 4, true, 0x80FFFFFFu);
    auto key = U::loadMonoScaledImage("ghost", 2, false, false, true);
    EXPECT_EQ(key, "assets/gfx/ghost.png_ScaleX2");
    // Each channel is multiplied by its alpha, 255 × 128 / 255 = 128 or 0x80, and the alpha stays.
    // The tolerance of 1 allows for rounding.
    EXPECT_TRUE(testsupport::pixelNear(VorG::bitmap->get(*key)->bitmap->getPixel32(3, 3), 0x80808080u, 1));

    // To a height: the id goes on as it is (a "raw:" id stays outside "assets/gfx/").
    EXPECT_EQ(U::loadImageScaleToHeight("panel", 20), "assets/gfx/panel.png_ScaleX0.5");
    // The factor is the wanted height over the source height: 20 / 40 = 0.5 for the panel and 20 /
    // 10 = 2 for this image.
    library->images["icons/raw.png"] = make<BitmapData>(10, 10);
    EXPECT_EQ(U::loadImageScaleToHeight("raw:icons/raw.png", 20), "icons/raw.png_ScaleX2");
}

TEST_F(UBitmapsTest, TileSheetsScaleEachTileIntoItsCell) {
    // Tile sheet ids are used as given, with no folder or extension added.
    library->images["tiles"] = sheet();
    auto scaled = U::scaleTileBmp("tiles", 2, 16, 16, -1, -1, false);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->get_width(), 128);
    EXPECT_EQ(scaled->get_height(), 64);
    // At scale 2 the mark at source x = 16 covers columns 32 and 33, so column 34 already shows
    // the tile's own colour.
    EXPECT_EQ(scaled->getPixel32(33, 1), 0xFFFFFFFFu);  // the second tile's mark, doubled
    EXPECT_EQ(scaled->getPixel32(34, 1), 0xFF000020u);
    EXPECT_EQ(scaled->getPixel32(127, 63), 0xFF000080u);

    // An explicit scaled tile height keeps the scale: 32 × 24 cells, the tiles cut at 24.
    auto cut = U::scaleTileBmp("tiles", 2, 16, 16, -1, 24, false);
    ASSERT_TRUE(cut);
    // Four cells of 32 give the width 128, and two rows of 24 give the height 48.
    EXPECT_EQ(cut->get_width(), 128);
    EXPECT_EQ(cut->get_height(), 48);
    EXPECT_EQ(cut->getPixel32(0, 24), 0xFFFFFFFFu);  // the second row starts at 24
    // Row 23 is the last of the first cell, and column 2 lies just past the doubled mark, so the
    // first tile's colour must show.
    EXPECT_EQ(cut->getPixel32(2, 23), 0xFF000010u);

    auto copy = U::scaleTileBmp("tiles", 1, 16, 16);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*copy), testsupport::pixelsOf(*sheet()), 64));
    // Each call makes a new bitmap, even at scale 1 with equal arguments.
    auto again = U::scaleTileBmp("tiles", 1, 16, 16);
    EXPECT_NE(again, copy);

    EXPECT_FALSE(U::scaleTileBmp("missing", 2, 16, 16));
    // Tile sizes of zero or less give null, where loadMonoScaledImage throws for a bad scale.
    EXPECT_FALSE(U::scaleTileBmp("tiles", 2, 0, 16));
    EXPECT_FALSE(U::scaleTileBmp("tiles", 2, 16, -4));

    // The stored form returns a key, the id followed by "_x" and the scale; a failed call returns
    // none and leaves the cache as it was.
    EXPECT_EQ(U::scaleAndStoreTileset("tiles", 2, 16, 16), "tiles_x2");
    ASSERT_TRUE(VorG::bitmap->get("tiles_x2"));
    std::size_t cached = VorG::bitmap->size();
    EXPECT_FALSE(U::scaleAndStoreTileset("missing", 2, 16, 16));
    EXPECT_EQ(VorG::bitmap->size(), cached);
    EXPECT_FALSE(VorG::bitmap->get("missing_x2"));
}

TEST_F(UBitmapsTest, LayersOfOneColour) {
    // The last pixel is white at half alpha and still counts as 1, so only the colour channels are
    // compared. Pixels run row by row, and the text has no trailing separator.
    auto bmp = testsupport::bitmapOf(2, 2, {0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0x80FFFFFFu});
    EXPECT_EQ(U::bmpToCSVLayer(0xFFFFFF, bmp), "1, 0\n0, 1");
    EXPECT_EQ(U::bmpToArrayIntLayer(0xFFFFFF, bmp), (std::vector<int32_t>{1, 0, 0, 1}));
    // An empty bitmap and a null one both give empty text.
    EXPECT_EQ(U::bmpToCSVLayer(0xFFFFFF, make<BitmapData>(0, 0)), "");
    EXPECT_EQ(U::bmpToCSVLayer(0xFFFFFF, nullptr), "");
}

TEST_F(UBitmapsTest, PlainWidgetSprites) {
    auto s = U::fsx(Value("assets/gfx/panel.png"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->x, 0);
    EXPECT_EQ(s->get_width(), 100);
    EXPECT_EQ(s->_originalKey, "assets/gfx/panel.png");
    s->destroy();
}

}  // namespace
