/*
 * Checks how a nine-slice panel sprite cuts a source image along a four-number grid, paints the
 * pieces at a requested size, and reuses both the pieces and the finished paintings. The fixture
 * puts a 30 by 30 image with nine known region colours under one asset path, builds sprites from
 * it and destroys them after the test. Results are compared as pixels, as literal cache keys and
 * as the sprite class's static counters. Those counters are read as absolute numbers, such as 9 or
 * 0, so a test relies on starting with empty caches. The last tests use the static routines and
 * the class registry instead of a sprite made directly.
 */
#include "voruda/addons/ui/VorUI9SliceSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorRect.h"

using platform::display::BitmapData;
using platform::geom::Rectangle;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using testsupport::regionColor;
using voruda::VorG;
using voruda::addons::ui::VorUI9SliceSprite;

namespace {

// The keys and ids asserted below begin with this path written out in full, so changing it means
// changing those strings too.
constexpr const char* kPanel = "assets/images/dialogbox.png";
// Left, top, right and bottom cut lines. On the 30 by 30 source they give nine pieces of 10 by 10,
// the last one starting at (20, 20).
const std::vector<int32_t> kGrid = {10, 10, 20, 20};

// Builds the expected picture without the sprite code, one pixel at a time. The rows go from top
// to bottom, the same order as the flattened bitmap it is compared with, so index y * w + x is
// pixel (x, y).
std::vector<uint32_t> expectedPanel(int w, int h, int32_t tile) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(testsupport::regionPanelPixel(x, y, w, h, tile));
    return pixels;
}

class VorUI9SliceSpriteTest : public testsupport::ToolkitImageFixture {
protected:
    // The base fixture goes first, because the image library filled on the next line is set up
    // there and not here.
    void SetUp() override {
        ToolkitImageFixture::SetUp();
        library->images[kPanel] = testsupport::regionSource();
    }
    // Sprites are destroyed before the base fixture is torn down, so that they give up their
    // paintings while its set-up still stands. A test may already have destroyed some of them,
    // which is why destroy has to bear a second call.
    void TearDown() override {
        for (auto& s : sprites) s->destroy();
        sprites.clear();
        ToolkitImageFixture::TearDown();
    }
    // Makes a sprite at (0, 0) and keeps it in the list that TearDown destroys. A sprite made in
    // any other way has to be added to that list by the test. The defaults give an untiled panel
    // from the shared image and grid, so a test names only what it varies.
    Ref<VorUI9SliceSprite> panel(double w, double h, int32_t tile = VorUI9SliceSprite::TILE_NONE,
                                 const Value& source = Value(kPanel), VorUI9SliceSprite::Grid grid = kGrid,
                                 const std::string& id = "") {
        auto s = make<VorUI9SliceSprite>(0, 0, source, Rectangle(0, 0, w, h), grid, tile, false, id);
        sprites.push_back(s);
        return s;
    }
    static Ref<BitmapData> pixelsOf(const Ref<VorUI9SliceSprite>& s) { return s->graphic->bitmap; }
    // Tells two cases apart that both mean no user: -1 when there is no record for the id (or no
    // counter map yet), and 0 when a painting is recorded but no sprite counts itself in.
    static int32_t useCount(const std::string& id) {
        auto& counter = VorUI9SliceSprite::cacheCounter;
        if (!counter || !counter->count(id)) return -1;
        return counter->at(id).useCount;
    }
    // The cache pointer may be null before the first piece is stored, which counts as no sections.
    static std::size_t sections() {
        return VorUI9SliceSprite::sectionCache ? VorUI9SliceSprite::sectionCache->size() : 0;
    }
    std::vector<Ref<VorUI9SliceSprite>> sprites;
};

// The expected pixels come from the same width, height and tile flags as the sprite. Both size and
// flags are part of the cache key, so the four cases cannot be served from one another's
// paintings.
TEST_F(VorUI9SliceSpriteTest, PanelsStretchOrTileTheirEdgesAndMiddleWithTheCornersUnscaled) {
    struct Case {
        int w, h;
        int32_t tile;
    };
    // 300 × 60 stretches the 10-pixel pieces to 280 × 40 by whole factors, nearest pixel; 305
    // and 65 leave a last copy of 5 pixels when tiled (28 whole copies along the top).
    const Case cases[] = {{300, 60, VorUI9SliceSprite::TILE_NONE},
                          {305, 60, VorUI9SliceSprite::TILE_H},
                          {300, 65, VorUI9SliceSprite::TILE_V},
                          {305, 65, VorUI9SliceSprite::TILE_BOTH}};
    // For 305 by 65 the middle is 285 by 45: 28 whole copies and 5 pixels across, 4 whole copies
    // and 5 pixels down.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " tile " + std::to_string(c.tile));
        auto s = panel(c.w, c.h, c.tile);
        EXPECT_EQ(s->get_width(), c.w);
        EXPECT_EQ(s->get_height(), c.h);
        // The fixture's pixelsOf returns the sprite's bitmap and hides the support function of the
        // same name, which flattens a bitmap to a list and so needs its namespace written out.
        EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pixelsOf(s)), expectedPanel(c.w, c.h, c.tile), c.w));
    }
}

// Two 10-pixel corners need 20 pixels but the target has 15, so the right and bottom corners start
// at 5 and cover part of the left and top ones. Nothing is left for the edges and the middle.
TEST_F(VorUI9SliceSpriteTest, ASmallTargetOverlapsItsCornersInPaintingOrder) {
    auto s = panel(15, 15);
    std::vector<uint32_t> expected;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            // Later pieces win, so from 5 onwards the right column and the bottom row show. Pixel
            // (7, 2) gives col 2, row 0, hence region 2 at its own pixel (2, 2); pixel (5, 9)
            // gives region 8 at (0, 4), which lies in the marked column.
            int col = x >= 5 ? 2 : 0, row = y >= 5 ? 2 : 0;
            int sx = col ? x - 5 : x, sy = row ? y - 5 : y;
            expected.push_back(regionColor(row * 3 + col, sx == 0 || sy == 0));
        }
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pixelsOf(s)), expected, 15));
}

TEST_F(VorUI9SliceSpriteTest, SizesBelowOnePixelAndAMissingGridHaveTheirDefaults) {
    // Both a fraction below one and a negative side become 1, and the bitmap gets that size too,
    // since it could not be made with an empty side.
    auto tiny = panel(0.4, -3);
    EXPECT_EQ(tiny->get_width(), 1);
    EXPECT_EQ(tiny->get_height(), 1);
    EXPECT_EQ(pixelsOf(tiny)->get_width(), 1);

    // Without a grid the sprite takes cut lines at 4 and 7 on both axes, whatever the size of the
    // image. The cache key has to carry these filled-in numbers, or the panel would be confused
    // with one of another grid.
    auto gridless = panel(40, 40, VorUI9SliceSprite::TILE_NONE, Value(kPanel), std::nullopt);
    ASSERT_TRUE(gridless->_slice9);
    EXPECT_EQ(*gridless->_slice9, (std::vector<int32_t>{4, 4, 7, 7}));
    EXPECT_EQ(*gridless->graphic->key, std::string(kPanel) + "_4,4,7,7_40x40_0_false");
    // The 4-pixel top-left corner of the source: its marked row and column, then region colour.
    EXPECT_EQ(pixelsOf(gridless)->getPixel32(3, 3), regionColor(0, false));
    EXPECT_EQ(pixelsOf(gridless)->getPixel32(0, 3), regionColor(0, true));
}

TEST_F(VorUI9SliceSpriteTest, TheConstructorTakesEachKindOfSource) {
    auto chromeLess = make<BitmapData>(18, 18, true, 0xFF445566u);
    // Puts a bitmap in the graphic cache under the id that a sprite without a source falls back
    // to, so that the default can be found although the test library holds no such image.
    VorG::bitmap->add(Value(chromeLess), false, "voruda/voruda-ui/img/chrome.png");
    auto byDefault = panel(30, 20, VorUI9SliceSprite::TILE_NONE, Value(), std::nullopt);
    EXPECT_EQ(byDefault->_asset_id, "voruda/voruda-ui/img/chrome.png");
    EXPECT_FALSE(byDefault->_raw_pixels);

    auto raw = testsupport::regionSource();
    // A bare bitmap has no path of its own, so the id handed to the constructor becomes the asset
    // id and the sprite keeps the same bitmap object, not a copy.
    auto fromBitmap = panel(30, 30, VorUI9SliceSprite::TILE_NONE, Value(raw), kGrid, "given");
    EXPECT_EQ(fromBitmap->_asset_id, "given");
    EXPECT_EQ(fromBitmap->_raw_pixels, raw);

    auto cached = voruda::graphics::VorGraphic::fromBitmapData(testsupport::regionSource(), false, "cached-panel");
    // With a cached graphic the id comes from the key of the graphic, and the pixels are the very
    // bitmap it holds.
    auto fromGraphic = panel(30, 30, VorUI9SliceSprite::TILE_NONE, Value(cached));
    EXPECT_EQ(fromGraphic->_asset_id, "cached-panel");
    EXPECT_EQ(fromGraphic->_raw_pixels, cached->bitmap);

    // Size only: the ratio kept and each side at least 1, nothing painted; the tint is set.
    auto sized = make<VorUI9SliceSprite>(0, 0, Value(kPanel), Rectangle(0, 0, 100, 100), kGrid, 0, false, "", 2.0,
                                         nullptr, VorUI9SliceSprite::RESIZE_RATIO_Y, true,
                                         voruda::util::VorColor(0xFF808080u));
    sprites.push_back(sized);
    EXPECT_EQ(sized->get_width(), 100);
    EXPECT_EQ(sized->get_height(), 50);
    EXPECT_FALSE(sized->graphic);
    EXPECT_EQ(sized->paintScale9_id, "");
    EXPECT_EQ(sized->color.value & 0xFFFFFF, 0x808080);
    // A NaN side counts as below 1.
    sized->resize(std::nan(""), 10);
    EXPECT_EQ(sized->get_width(), 1);
}

// Pins the exact form of three strings: the key of a finished painting, the id under which its use
// is counted, and the keys of the pieces. Each is looked up as text, so a change of format in one
// place would quietly stop the reuse.
TEST_F(VorUI9SliceSpriteTest, KeysAndIdsOfTheSpeechPanel) {
    auto s = panel(300, 60);
    EXPECT_EQ(*s->graphic->key, "assets/images/dialogbox.png_10,10,20,20_300x60_0_false");
    EXPECT_EQ(s->paintScale9_id, "assets/images/dialogbox.png_10,10,20,20_(x: 0 | y: 0 | w: 300 | h: 60)");
    ASSERT_TRUE(VorUI9SliceSprite::cacheCounter);
    const auto& record = VorUI9SliceSprite::cacheCounter->at(s->paintScale9_id);
    EXPECT_EQ(record.useCount, 1);
    ASSERT_TRUE(record.subKeys);
    ASSERT_EQ(record.subKeys->size(), 9u);
    // A piece is named by the source id and its x, y, width and height in the source, not by the
    // panel's size. The order runs from the top-left piece to the bottom-right one.
    EXPECT_EQ(record.subKeys->front(), "assets/images/dialogbox.png_0_0_10_10_");
    EXPECT_EQ(record.subKeys->back(), "assets/images/dialogbox.png_20_20_10_10_");
    EXPECT_TRUE(VorUI9SliceSprite::sectionCache->count("assets/images/dialogbox.png_0_0_10_10_"));
    // Only the nine cut pieces are counted; the panel's own bitmap is not.
    EXPECT_EQ(VorUI9SliceSprite::bitmapsCreated, 9);

    // The paint id keeps the requested size, rounded to 3 decimals; the cache key whole pixels.
    s->resize(200.12345, 50.5);
    EXPECT_EQ(s->paintScale9_id, "assets/images/dialogbox.png_10,10,20,20_(x: 0 | y: 0 | w: 200.123 | h: 50.5)");
    EXPECT_EQ(*s->graphic->key, "assets/images/dialogbox.png_10,10,20,20_200x50_0_false");
}

TEST_F(VorUI9SliceSpriteTest, AnEqualPanelLoadsThePaintingWithoutPainting) {
    auto first = panel(300, 60);
    // Taken before the second sprite is made, so that any piece cut for it would show as a
    // difference.
    int32_t made = VorUI9SliceSprite::bitmapsCreated;
    auto second = panel(300, 60);
    EXPECT_EQ(second->graphic, first->graphic);
    EXPECT_EQ(VorUI9SliceSprite::bitmapsCreated, made);
    EXPECT_EQ(useCount(first->paintScale9_id), 1);
    EXPECT_EQ(second->paintScale9_id, "");
    // The loading sprite is not counted: the first one's destroy purges the pieces.
    first->destroy();
    // The id is written out because the sprite it could be read from has just been destroyed.
    EXPECT_EQ(useCount("assets/images/dialogbox.png_10,10,20,20_(x: 0 | y: 0 | w: 300 | h: 60)"), -1);
    EXPECT_EQ(sections(), 0u);
}

// The id alone decides what is shared: each call makes a new source bitmap, yet the second panel
// gets the first one's graphic. Two bitmaps with different pictures must therefore not be given
// the same id.
TEST_F(VorUI9SliceSpriteTest, BitmapsUnderOneIdSharePiecesAndPaintings) {
    auto a = panel(100, 40, VorUI9SliceSprite::TILE_NONE, Value(testsupport::regionSource()), kGrid, "shared");
    int32_t made = VorUI9SliceSprite::bitmapsCreated;
    auto b = panel(100, 40, VorUI9SliceSprite::TILE_NONE, Value(testsupport::regionSource()), kGrid, "shared");
    EXPECT_EQ(b->graphic, a->graphic);
    // Another width needs another painting, but the pieces do not depend on the panel's size and
    // are taken from the section cache.
    auto c = panel(120, 40, VorUI9SliceSprite::TILE_NONE, Value(testsupport::regionSource()), kGrid, "shared");
    EXPECT_NE(c->graphic, a->graphic);
    EXPECT_EQ(VorUI9SliceSprite::bitmapsCreated, made);  // c cut no piece of its own
    EXPECT_EQ(*c->graphic->key, "shared_10,10,20,20_120x40_0_false");
}

TEST_F(VorUI9SliceSpriteTest, ReleasingAPaintingPurgesItsSections) {
    auto s = panel(300, 60);
    std::string first = s->paintScale9_id;
    EXPECT_EQ(sections(), 9u);
    // An uncached size repaints under a new id and lets the old one go.
    s->resize(200, 50);
    EXPECT_NE(s->paintScale9_id, first);
    EXPECT_EQ(useCount(first), -1);
    EXPECT_EQ(useCount(s->paintScale9_id), 1);
    // Destroying the last user removes the nine section keys; a second destroy changes nothing.
    std::string second = s->paintScale9_id;
    // Copied out of the record, because destroying the sprite removes the record and a reference
    // into it would dangle.
    auto subKeys = *VorUI9SliceSprite::cacheCounter->at(second).subKeys;
    s->destroy();
    s->destroy();
    EXPECT_EQ(useCount(second), -1);
    for (const auto& key : subKeys) EXPECT_FALSE(VorUI9SliceSprite::sectionCache->count(key)) << key;
}

// The size is unchanged, so a check on size alone would skip the repaint. The tile flags are part
// of the cache key, 17 being 0x11, and that is what makes the second painting a different one. The
// use count must still be 1 afterwards, not 2.
TEST_F(VorUI9SliceSpriteTest, NewTileFlagsAtTheSameSizePaintTheSectionsAgain) {
    auto s = panel(305, 65);
    s->_tile = VorUI9SliceSprite::TILE_BOTH;
    s->resize(305, 65);
    EXPECT_EQ(*s->graphic->key, "assets/images/dialogbox.png_10,10,20,20_305x65_17_false");
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pixelsOf(s)),
                                        expectedPanel(305, 65, VorUI9SliceSprite::TILE_BOTH), 305));
    EXPECT_EQ(useCount(s->paintScale9_id), 1);
}

// A source that loads no image shows the engine's fallback picture at the panel's size, gives up
// the painting it had and names the source once; the static routines still refuse it.
TEST_F(VorUI9SliceSpriteTest, ASourceWithoutAnImageShowsTheFallbackPictureAndWarnsOnce) {
    std::vector<std::string> warnings;
    // The asset registry's own notes on each lookup of a missing id are not the sprite's warnings.
    runtime::Trace::setHandler([&warnings](const runtime::Value& v, const runtime::PosInfos&) {
        if (v.toString().rfind("Warning", 0) == 0) warnings.push_back(v.toString());
    });
    library->images[voruda::VorSprite::DEFAULT_LOGO] = make<BitmapData>(16, 16, true, 0xFF00FF00u);
    auto s = panel(100, 40);
    // Saved while the sprite still has its painting, so that its release can be checked after the
    // source has been changed.
    std::string id = s->paintScale9_id;
    // Swapping the id behind the sprite's back changes nothing by itself; the source is looked up
    // at the next resize.
    s->_asset_id = "assets/images/missing.png";
    s->resize(200, 50);
    ASSERT_NE(s->graphic, nullptr);
    EXPECT_EQ(s->graphic->key, std::optional<std::string>(voruda::VorSprite::DEFAULT_LOGO));
    EXPECT_EQ(s->get_width(), 200);
    EXPECT_EQ(s->get_height(), 50);
    EXPECT_EQ(s->paintScale9_id, "");
    EXPECT_EQ(useCount(id), -1) << "the painting it gave up";
    // Neither another resize nor another sprite with the same source may add a second warning: the
    // source is what is remembered, not the sprite.
    s->resize(120, 30);
    auto other = panel(60, 60, VorUI9SliceSprite::TILE_NONE, Value("assets/images/missing.png"));
    EXPECT_EQ(other->graphic->key, std::optional<std::string>(voruda::VorSprite::DEFAULT_LOGO));
    ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("\"assets/images/missing.png\""), std::string::npos) << warnings[0];

    // A graphic of another kind leaves the id empty: the fallback picture too.
    auto odd = panel(50, 50, VorUI9SliceSprite::TILE_NONE, Value(3));
    EXPECT_EQ(odd->graphic->key, std::optional<std::string>(voruda::VorSprite::DEFAULT_LOGO));
    EXPECT_EQ(warnings.size(), 2u);

    // Measured before the failing call, to show that the throw leaves no half-made entry in the
    // graphic cache.
    std::size_t cached = VorG::bitmap->size();
    auto target = make<BitmapData>(40, 40);
    EXPECT_THROW(VorUI9SliceSprite::paintScale9(target, "assets/images/missing.png", kGrid,
                                                voruda::math::VorRect::get(0, 0, 40, 40)),
                 runtime::Error);
    EXPECT_EQ(VorG::bitmap->size(), cached);
}

TEST_F(VorUI9SliceSpriteTest, GridsOutsideTheImageOrInvertedPaintWhatTheyCan) {
    // Inverted: the corners overlap inside the source, every edge and the middle are empty and
    // keep the panel's white.
    auto inverted = panel(100, 100, VorUI9SliceSprite::TILE_BOTH, Value(kPanel), std::vector<int32_t>{20, 20, 10, 10});
    auto bmp = pixelsOf(inverted);
    EXPECT_EQ(bmp->getPixel32(0, 0), regionColor(0, true));
    EXPECT_EQ(bmp->getPixel32(50, 5), 0xFFFFFFFFu);
    EXPECT_EQ(bmp->getPixel32(50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(bmp->getPixel32(99, 99), regionColor(8, false));

    // Outside: only the middle, clamped to the whole image, is left, and fills the panel.
    auto outside = panel(60, 60, VorUI9SliceSprite::TILE_NONE, Value(kPanel), std::vector<int32_t>{0, 0, 40, 40});
    EXPECT_EQ(pixelsOf(outside)->getPixel32(59, 59), regionColor(8, false));
    EXPECT_EQ(pixelsOf(outside)->getPixel32(0, 0), regionColor(0, true));
    // Here the middle runs from -5 to 35 and is again cut to 0 to 30. Its first tile must start at
    // source pixel 0, not at -5.
    auto negative = panel(20, 20, VorUI9SliceSprite::TILE_BOTH, Value(kPanel), std::vector<int32_t>{-5, -5, 35, 35});
    EXPECT_EQ(pixelsOf(negative)->getPixel32(0, 0), regionColor(0, true));
}

// A panel larger than a bitmap may be (the limits lowered for the test) is painted at the
// largest size of its shape within them, named once in a warning, and stretched to its own
// size; back within the limits it is drawn at its size again.
TEST_F(VorUI9SliceSpriteTest, APanelAboveTheBitmapLimitsIsPaintedWithinThemAndStretched) {
    std::vector<std::string> warnings;
    runtime::Trace::setHandler([&](const Value& v, const runtime::PosInfos&) { warnings.push_back(v.toString()); });
    // At most 256 pixels a side and 16384 in all, low enough for ordinary numbers to exceed either
    // limit.
    BitmapData::setLimits(256, 1 << 14);
    struct Size {
        const char* what;
        double w, h;
        int32_t paintedW, paintedH;
    };
    // The figures fit a cap on each side first and on the area afterwards. 60 by 1000 becomes 60
    // by 256, which is 15360 pixels and fits. 300 by 300 becomes 256 by 256, still 65536, and
    // shrinks to 128 by 128, exactly 16384.
    const std::vector<Size> sizes = {
        {"too tall", 60, 1000, 60, 256},
        {"too many pixels", 300, 300, 128, 128},
        {"far too tall", 64, 1e6, 64, 256},
        {"past the integers", 1e300, 40, 256, 40},
    };
    auto s = panel(100, 40);
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.what);
        s->resize(size.w, size.h);
        ASSERT_TRUE(s->graphic && s->graphic->bitmap);
        EXPECT_EQ(pixelsOf(s)->get_width(), size.paintedW);
        EXPECT_EQ(pixelsOf(s)->get_height(), size.paintedH);
        EXPECT_LE(int64_t(size.paintedW) * size.paintedH, BitmapData::maxPixels());
        // The sprite must report the size asked for, in whole pixels, and not that of the smaller
        // painting. nineSliceSide gives the expected side also for 1e300, which no integer type
        // can hold.
        EXPECT_DOUBLE_EQ(s->get_width(), double(voruda::addons::ui::nineSliceSide(size.w)));
        EXPECT_DOUBLE_EQ(s->get_height(), double(voruda::addons::ui::nineSliceSide(size.h)));
        // The scale makes up the difference: 1000 / 256 = 3.90625 down the first case, and 1
        // across it.
        EXPECT_DOUBLE_EQ(s->scale->x * size.paintedW, double(voruda::addons::ui::nineSliceSide(size.w)));
        EXPECT_DOUBLE_EQ(s->scale->y * size.paintedH, double(voruda::addons::ui::nineSliceSide(size.h)));
        // The corners of the painting are the source's.
        EXPECT_EQ(pixelsOf(s)->getPixel32(3, 3), regionColor(0, false));
    }
    EXPECT_EQ(warnings.size(), 1u) << "one warning for the sprite";
    // The stretch has to be undone here. A scale left over from the last oversized panel would
    // draw the 50 by 30 painting at the wrong size.
    s->resize(50, 30);
    EXPECT_EQ(pixelsOf(s)->get_width(), 50);
    EXPECT_EQ(s->scale->x, 1);
    EXPECT_EQ(s->scale->y, 1);
    EXPECT_EQ(s->get_width(), 50);
    EXPECT_EQ(s->offset->x, 0);
    EXPECT_EQ(s->offset->y, 0);
    // The limits are global to all bitmaps, so they are put back for the tests that follow.
    BitmapData::resetLimits();
    // The trace handler refers to the local warnings list and must be gone before that list is.
    runtime::Trace::reset();
}

TEST_F(VorUI9SliceSpriteTest, StaticRoutinesWorkWithoutASprite) {
    auto target = make<BitmapData>(20, 20, true, 0xFF123456u);
    auto rc = voruda::math::VorRect::get(0, 0, 20, 20);
    // The static routine has no default grid, unlike the sprite: without one it paints nothing,
    // cuts no piece and leaves the target's pixels as they were.
    EXPECT_EQ(VorUI9SliceSprite::paintScale9(target, kPanel, std::nullopt, rc), "");
    EXPECT_EQ(target->getPixel32(10, 10), 0xFF123456u);
    EXPECT_EQ(VorUI9SliceSprite::bitmapsCreated, 0);

    // A 20 by 20 target is exactly filled by the four 10-pixel corners, so pixel (19, 19) is the
    // last one of region 8.
    std::string id = VorUI9SliceSprite::paintScale9(target, kPanel, kGrid, rc);
    EXPECT_EQ(id, "assets/images/dialogbox.png_10,10,20,20_(x: 0 | y: 0 | w: 20 | h: 20)");
    EXPECT_EQ(target->getPixel32(19, 19), regionColor(8, false));
    EXPECT_EQ(useCount(id), 0);  // no sprite counts itself in
    // The rectangle is given back only after both calls have read it.
    rc->put();

    struct Case {
        const char* text;
        std::optional<std::vector<int32_t>> ints;
    };
    // Each part is read as far as it makes a number: hexadecimal with either case of x, signs and
    // spaces are accepted, "6px" gives 6, 11.9 is cut to 11, and text without a number gives 0.
    // Only the count of parts can fail the whole string, which must be four.
    const Case cases[] = {
        {"10,10,20,20", std::vector<int32_t>{10, 10, 20, 20}},
        {"0x10, -2,+3 , 7", std::vector<int32_t>{16, -2, 3, 7}},
        {"6px,6,11.9,11", std::vector<int32_t>{6, 6, 11, 11}},
        {"a,,6,0X1f", std::vector<int32_t>{0, 0, 6, 31}},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VorUI9SliceSprite::getRectIntsFromString(c.text), c.ints);
        auto rect = VorUI9SliceSprite::getRectFromString(c.text);
        ASSERT_EQ(rect.has_value(), c.ints.has_value());
        if (rect) {
            // The third and fourth numbers go into width and height unchanged: "10,10,20,20" gives
            // a width of 20, not the distance 10 between the cut lines.
            EXPECT_EQ((std::vector<double>{rect->x, rect->y, rect->width, rect->height}),
                      (std::vector<double>((*c.ints).begin(), (*c.ints).end())));
        }
    }
}

TEST_F(VorUI9SliceSpriteTest, TheSpriteAndItsStaticsAreReachableByName) {
    // Starts from an empty registry, so that the class is found because of the registration on the
    // next line and not one left by another test.
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    const auto& info = runtime::ClassRegistry::require("voruda.addons.ui.VorUI9SliceSprite");
    Value cls(&info);
    EXPECT_EQ(runtime::Reflect::field(cls, "TILE_BOTH").asInt(), 0x11);
    EXPECT_EQ(runtime::Reflect::field(cls, "TILE_H").asInt(), 0x10);
    // A plain object with only width and height stands for the rectangle, as a caller without the
    // C++ type would pass it.
    auto rect = runtime::AnonObject::make();
    rect->set("width", Value(300));
    rect->set("height", Value(60));
    auto grid = runtime::toValue(kGrid);
    auto made = info.create({Value(5), Value(6), Value(kPanel), Value(rect), grid, Value(0x11)});
    auto s = std::dynamic_pointer_cast<VorUI9SliceSprite>(made);
    ASSERT_TRUE(s);
    // Not made by the panel helper, so it has to be listed here for TearDown to destroy it.
    sprites.push_back(s);
    EXPECT_EQ(s->x, 5);
    EXPECT_EQ(*s->graphic->key, "assets/images/dialogbox.png_10,10,20,20_300x60_17_false");
    EXPECT_EQ(runtime::Reflect::field(cls, "bitmapsCreated").asInt(), 9);
    // Writing by name must reach the C++ static itself, which the next line reads directly.
    runtime::Reflect::setField(cls, "useSectionCache", Value(false));
    EXPECT_FALSE(VorUI9SliceSprite::useSectionCache);
    runtime::ClassRegistry::reset();
}

}  // namespace
