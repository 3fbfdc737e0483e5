/*
 * Checks the checkerboard sprite VorUITileTest, whose image holds one pixel per tile and is
 * stretched to tile size by the sprite's scale. That is why the tests read tile size from scale,
 * tile counts from the bitmap and colours from single pixels. Sprites are built through a fixture
 * helper that keeps them for destruction in TearDown. The cases cover rounding of the tile size,
 * odd counts, rebuilding on resize, separate images for separate sprites, and creation and calls
 * by name.
 */
#include "voruda/addons/ui/VorUITileTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::addons::ui::VorUITileTest;
using voruda::math::VorPoint;
using voruda::util::VorColor;

namespace {

constexpr uint32_t kTileTestDark = 0xFF202020u;
constexpr uint32_t kTileTestLight = 0xFFE0E0E0u;

class VorUITileTestTest : public testsupport::ToolkitImageFixture {
protected:
    Ref<VorUITileTest> tiles(int32_t tw, int32_t th, int32_t wide, int32_t tall, bool even = false,
                             uint32_t c1 = kTileTestDark, uint32_t c2 = kTileTestLight) {
        auto t = make<VorUITileTest>(5, 6, tw, th, wide, tall, VorColor(c1), VorColor(c2), even);
        made.push_back(t);
        return t;
    }
    // Reads the unscaled bitmap, so x and y are a tile's column and row, not a position on the
    // screen.
    static uint32_t pixel(const VorUITileTest& t, int32_t x, int32_t y) {
        return t.graphic->bitmap->getPixel32(x, y);
    }
    void TearDown() override {
        for (auto& t : made) t->destroy();
        made.clear();
        ToolkitImageFixture::TearDown();
    }
    std::vector<Ref<VorUITileTest>> made;
};

TEST_F(VorUITileTestTest, TileSizesCountsAndBadCounts) {
    struct Case {
        std::string what;
        int32_t tw, th, wide, tall;
        bool even;
        int32_t base;  // set after construction, applied by a resize
        double tile, width, height;
        int32_t imageWidth, imageHeight;
    };
    // The smaller side gives a square tile: 10 x 16 becomes 10, so 4 x 3 tiles measure 40 x 30.
    // floorToEven takes 15 down to 14. A base of 4 takes 14 down to 12, and 3 down to 0. A zero
    // count gives tile size 0, while -2 columns keep tile size 10 with an empty width.
    const std::vector<Case> cases = {
        {"10 x 16 in 4 x 3", 10, 16, 4, 3, false, -1, 10, 40, 30, 4, 3},
        {"15 without floorToEven", 15, 15, 2, 2, false, -1, 15, 30, 30, 2, 2},
        {"15 with floorToEven", 15, 15, 2, 2, true, -1, 14, 28, 28, 2, 2},
        {"base 4 on 14", 14, 14, 2, 2, false, 4, 12, 24, 24, 2, 2},
        {"base 4 on 3", 3, 3, 2, 2, false, 4, 0, 0, 0, 2, 2},
        {"no columns", 10, 10, 0, 3, false, -1, 0, 0, 0, 0, 3},
        {"no rows", 10, 10, 3, 0, false, -1, 0, 0, 0, 3, 0},
        {"negative columns", 10, 10, -2, 2, false, -1, 10, 0, 20, 0, 2},
    };
    for (const auto& c : cases) {
        auto t = tiles(c.tw, c.th, c.wide, c.tall, c.even);
        if (c.base > 0) {
            t->baseTileSize = c.base;
            // The base size takes effect when the tiles are rebuilt. The 999s do not show in the
            // result: two tiles of 12 still give 24.
            t->resize(999, 999);
        }
        EXPECT_EQ(t->scale->x, c.tile) << c.what;
        EXPECT_EQ(t->scale->y, c.tile) << c.what;
        EXPECT_EQ(t->get_width(), c.width) << c.what;
        EXPECT_EQ(t->get_height(), c.height) << c.what;
        ASSERT_TRUE(t->graphic) << c.what;
        EXPECT_EQ(t->graphic->bitmap->get_width(), c.imageWidth) << c.what;
        EXPECT_EQ(t->graphic->bitmap->get_height(), c.imageHeight) << c.what;
        // The counts come back as they were given, so -2 columns still read -2 although the image
        // is 0 wide.
        EXPECT_EQ(t->get_widthInTiles(), c.wide) << c.what;
        EXPECT_EQ(t->get_heightInTiles(), c.tall) << c.what;
        EXPECT_EQ(t->x, 5) << c.what;
    }
}

TEST_F(VorUITileTestTest, PatternsResizeAndConstrain) {
    const uint32_t D = kTileTestDark, L = kTileTestLight;
    struct Case {
        int32_t n;
        std::vector<uint32_t> pixels;  // row by row
    };
    // The second colour takes the top left corner. With two columns the second row has to start on
    // the other colour, because simple alternation across the row ends would give stripes. Three
    // columns alternate straight through all nine pixels.
    for (const Case& c : std::vector<Case>{{2, {L, D, D, L}}, {3, {L, D, L, D, L, D, L, D, L}}}) {
        auto t = tiles(8, 8, c.n, c.n);
        for (int32_t y = 0; y < c.n; ++y)
            for (int32_t x = 0; x < c.n; ++x)
                EXPECT_EQ(pixel(*t, x, y), c.pixels[static_cast<size_t>(y * c.n + x)]) << c.n << ": " << x << "," << y;
    }

    // A resize rebuilds the same tiles; the replaced image leaves the cache.
    auto t = tiles(10, 16, 4, 3);
    const auto before = t->graphic;
    const size_t cached = VorG::bitmap->size();
    t->resize(200, 7);
    EXPECT_NE(t->graphic, before);
    // The rebuilt image adds one cache entry and the replaced one gives its entry up, so the count
    // stays level.
    EXPECT_EQ(VorG::bitmap->size(), cached);
    EXPECT_EQ(t->scale->x, 10);
    EXPECT_EQ(t->get_width(), 40);
    EXPECT_EQ(t->get_height(), 30);
    EXPECT_EQ(t->get_widthInTiles(), 4);
    EXPECT_EQ(pixel(*t, 0, 0), L);

    // constrain: the square size for a total size, a new point of no pool every call.
    VorPoint::get()->put();
    const int32_t pooled = VorPoint::_pool().length();
    auto first = t->constrain(45, 90);
    auto second = t->constrain(45, 90);
    EXPECT_NE(first, second);
    // With 4 x 3 tiles, 45 / 4 is 11.25 and 90 / 3 is 30. The smaller, rounded down, gives 11 for
    // both sides.
    EXPECT_EQ(first->x, 11);
    EXPECT_EQ(first->y, 11);
    EXPECT_EQ(VorPoint::_pool().length(), pooled);
}

// The two sprites differ in their second colour alone, and the plain sprite asks for a graphic of
// the same size and first colour. An image shared between them would show one sprite's tiles in
// another.
TEST_F(VorUITileTestTest, EachTileTestPaintsItsOwnImage) {
    auto first = tiles(10, 10, 2, 2, false, kTileTestDark, 0xFFFF0000u);
    auto second = tiles(10, 10, 2, 2, false, kTileTestDark, 0xFF00FF00u);
    auto plain = make<voruda::VorSprite>();
    plain->makeGraphic(2, 2, VorColor(kTileTestDark));
    EXPECT_NE(first->graphic, second->graphic);
    EXPECT_EQ(pixel(*first, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(*second, 0, 0), 0xFF00FF00u);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) EXPECT_EQ(plain->graphic->bitmap->getPixel32(x, y), kTileTestDark);
    // This sprite is not in made, so TearDown would not destroy it.
    plain->destroy();

    // The defaults are opaque, by name as in code; Color2 keeps Color1's alpha.
    voruda::addons::registerToolkitClasses();
    const auto* cls = runtime::ClassRegistry::find("voruda.addons.ui.VorUITileTest");
    ASSERT_NE(cls, nullptr);
    auto byName = runtime::cast<VorUITileTest>(cls->create({Value(1), Value(2), Value(4), Value(4), Value(2), Value(2)}));
    ASSERT_TRUE(byName);
    made.push_back(byName);
    auto inCode = make<VorUITileTest>(0, 0, 4, 4, 2, 2);
    made.push_back(inCode);
    for (const auto& t : std::vector<Ref<VorUITileTest>>{byName, inCode}) {
        EXPECT_EQ(pixel(*t, 0, 0), VorUITileTest::DEFAULT_COLOR_2);
        EXPECT_EQ(pixel(*t, 1, 0), VorUITileTest::DEFAULT_COLOR_1);
    }
    // The alpha 0x80 comes from the first colour and FFFFFF from the second, which gives
    // 0x80FFFFFF.
    auto half = tiles(4, 4, 2, 2, false, 0x80102030u, 0xFFFFFFFFu);
    EXPECT_EQ(pixel(*half, 0, 0), 0x80FFFFFFu);

    // By name: the read-only counts and makeTiles with its colours left out.
    Value v(std::static_pointer_cast<runtime::Object>(byName));
    EXPECT_EQ(runtime::Reflect::getProperty(v, "widthInTiles").asInt(), 2);
    EXPECT_EQ(runtime::Reflect::getProperty(v, "heightInTiles").asInt(), 2);
    // Asks for three columns and one row. Column 2 did not exist in the earlier 2 x 2 image, so
    // reading it shows that the new image is in use.
    runtime::Reflect::callMethod(v, "makeTiles", {Value(4), Value(4), Value(3), Value(1)});
    EXPECT_EQ(byName->graphic->bitmap->get_width(), 3);
    EXPECT_EQ(pixel(*byName, 1, 0), VorUITileTest::DEFAULT_COLOR_1);
    EXPECT_EQ(pixel(*byName, 2, 0), VorUITileTest::DEFAULT_COLOR_2);
}

}  // namespace
