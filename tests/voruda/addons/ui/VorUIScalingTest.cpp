/*
 * Checks how the layout loader turns XML attributes into placement and scaling settings, scaled
 * images, 9-slice grids and cut-out bitmaps. loadScaledSrc is at the centre: it chooses a scale
 * child by the game's width and height and answers with a plain path or the key of a scaled copy.
 * That copy sits in the bitmap cache and its key is recorded in _scaledAssets, so the tests follow
 * one key through both. The grid test uses such a key to compare the scaled image with the
 * unscaled one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "tests/support/BitmapFixture.h"
#include "tests/voruda/addons/ui/LoaderFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/math/VorPoint.h"

using runtime::Value;
using voruda::addons::ui::VorUI9SliceSprite;

namespace {

class VorUIScalingTest : public testsupport::LoaderFixture {};

TEST_F(VorUIScalingTest, CompassWordsRatiosSmoothingAndTileWords) {
    // x and y are fractions of the size: 0 is left or top, 0.5 the middle, 1 right or bottom. A
    // missing or unknown word gives 0, 0.
    struct Compass {
        const char* xml;
        double x, y;
    };
    const Compass compass[] = {
        {"<s/>", 0, 0},          {"<s resize_point='MID'/>", 0.5, 0.5}, {"<s resize_point='w'/>", 0, 0.5},
        {"<s resize_point='lr'/>", 1, 1}, {"<s resize_point='n'/>", 0.5, 0}, {"<s resize_point='nowhere'/>", 0, 0},
    };
    for (const auto& c : compass) {
        SCOPED_TRACE(c.xml);
        auto point = ui->_loadCompass(element(c.xml));
        EXPECT_EQ(point->x, c.x);
        EXPECT_EQ(point->y, c.y);
    }
    auto other = ui->_loadCompass(element("<s anchor_at='e'/>"), "anchor_at");
    EXPECT_EQ(other->x, 1);
    EXPECT_EQ(other->y, 0.5);

    // The answer is a point used as a pair: x is the ratio, y the axis. resize_ratio_x goes first
    // with axis 0, then resize_ratio_y with axis 1, then resize_ratio with the default axis.
    struct Ratio {
        const char* xml;
        int32_t defaultAxis;
        double ratio, axis;
    };
    // Without a usable ratio the answer is -1 with the default axis, and an empty attribute counts
    // as none. A default axis of -1 is passed on unchanged.
    const Ratio ratios[] = {
        {"<s resize_ratio_x='2' resize_ratio_y='3' resize_ratio='4'/>", 1, 2, 0},
        {"<s resize_ratio_y='3' resize_ratio='4'/>", 0, 3, 1},
        {"<s resize_ratio='1.5'/>", -1, 1.5, -1},
        {"<s/>", 1, -1, 1},
        {"<s resize_ratio_x=''/>", 0, -1, 0},
    };
    for (const auto& r : ratios) {
        SCOPED_TRACE(r.xml);
        auto point = ui->getResizeRatio(element(r.xml), r.defaultAxis);
        EXPECT_EQ(point->x, r.ratio);
        EXPECT_EQ(point->y, r.axis);
    }
    // By name the default axis is 1.
    auto byName = runtime::Reflect::callMethod(self(), "getResizeRatio", {Value(element("<s resize_ratio='2'/>"))})
                      .as<voruda::math::VorPoint>();
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->y, 1);

    // Once "smooth" has a text the default no longer counts: "TRUE" gives true over a default of
    // false, and "yes" gives false over a default of true.
    struct Smooth {
        const char* xml;
        bool defaultValue, expected;
    };
    const Smooth smooth[] = {
        {"<s/>", true, true},
        {"<s/>", false, false},
        // "antialias" is read only when "smooth" is there and empty.
        {"<s antialias='false'/>", true, true},
        {"<s smooth='' antialias='false'/>", true, false},
        {"<s smooth='' antialias='1'/>", false, true},
        {"<s smooth='TRUE'/>", false, true},
        {"<s smooth='yes'/>", true, false},
    };
    for (const auto& s : smooth) {
        SCOPED_TRACE(s.xml);
        EXPECT_EQ(ui->loadSmooth(element(s.xml), s.defaultValue), s.expected);
    }

    struct Tile {
        const char* word;
        int32_t rule;
    };
    const Tile tiles[] = {{"VH", VorUI9SliceSprite::TILE_BOTH},  {"both", VorUI9SliceSprite::TILE_BOTH},
                          {"h", VorUI9SliceSprite::TILE_H},      {"Horizontal", VorUI9SliceSprite::TILE_H},
                          {"v", VorUI9SliceSprite::TILE_V},      {"", VorUI9SliceSprite::TILE_NONE},
                          {"diagonal", VorUI9SliceSprite::TILE_NONE}};
    for (const auto& t : tiles) {
        SCOPED_TRACE(t.word);
        EXPECT_EQ(ui->_loadTileRule(element(std::string("<c tile='") + t.word + "'/>")), t.rule);
    }
    EXPECT_EQ(ui->_loadTileRule(element("<c/>")), VorUI9SliceSprite::TILE_NONE);
}

TEST_F(VorUIScalingTest, ScaleChildrenChosenByScreenRatioGiveScaledKeysAndRecordThem) {
    image("pic", 40, 30);
    image("pic_hd", 80, 60, 0xFF00FF00u);
    image("flat", 20, 0);
    struct Case {
        const char* xml;
        int32_t gameWidth, gameHeight;
        const char* key;
        int32_t w, h;  // the cached copy's size; -1: nothing scaled
    };
    // A child's ratio is compared with width over height: 480 / 270 is about 1.7778 and matches,
    // while 400 / 300 is about 1.3333, too far from 1.7778 but within 0.05 of 1.3. The first child
    // that applies sets the size: to_height 60 over a height of 30 is a scale of 2, so 40 wide
    // becomes 80; width 10 and height 5 with scale 2 give 20 × 10.
    const Case cases[] = {
        {"<s src='pic'><scale screen_ratio='1.7778' scale='2'/></s>", 480, 270, "assets/gfx/pic.png_80x60", 80, 60},
        {"<s src='pic'><scale screen_ratio='1.7778' scale='2'/></s>", 400, 300, "assets/gfx/pic.png", -1, -1},
        {"<s src='pic'><scale screen_ratio='1.3' tolerance='0.05' scale='2'/></s>", 400, 300, "assets/gfx/pic.png_80x60",
         80, 60},
        // Without "screen_ratio" a child always applies and hides the later ones.
        {"<s src='pic'><scale scale='2'/><scale scale='3'/></s>", 480, 270, "assets/gfx/pic.png_80x60", 80, 60},
        {"<s src='pic'><scale screen_ratio='2' scale='3'/><scale value='2'/></s>", 480, 270, "assets/gfx/pic.png_80x60",
         80, 60},
        // A ratio of 0 never applies, a negative one always does.
        {"<s src='pic'><scale screen_ratio='0' scale='2'/></s>", 480, 270, "assets/gfx/pic.png", -1, -1},
        {"<s src='pic'><scale screen_ratio='-3' scale='2'/></s>", 480, 270, "assets/gfx/pic.png_80x60", 80, 60},
        {"<s src='pic'><scale to_height='60'/></s>", 480, 270, "assets/gfx/pic.png_80x60", 80, 60},
        {"<s src='pic'><scale scale_x='2' scale_y='1'/></s>", 480, 270, "assets/gfx/pic.png_80x30", 80, 30},
        {"<s src='pic'><scale scale='2' width='10' height='5'/></s>", 480, 270, "assets/gfx/pic.png_20x10", 20, 10},
        {"<s src='pic'><scale width='20' height='10'/></s>", 480, 270, "assets/gfx/pic.png_20x10", 20, 10},
        // The suffix picks another image, scaled to the size the plain one gives.
        {"<s src='pic'><scale suffix='_hd' scale='1'/></s>", 480, 270, "assets/gfx/pic_hd.png_40x30", 40, 30},
        // A target of 0, an image that is missing or 0 pixels high: the unscaled path.
        {"<s src='pic'><scale width='0' height='20'/></s>", 480, 270, "assets/gfx/pic.png", -1, -1},
        {"<s src='ghost'><scale scale='2'/></s>", 480, 270, "assets/gfx/ghost.png", -1, -1},
        {"<s src='ghost'><scale to_height='60'/></s>", 480, 270, "assets/gfx/ghost.png", -1, -1},
        {"<s src='flat'><scale to_height='60'/></s>", 480, 270, "assets/gfx/flat.png", -1, -1},
        {"<s src='Ghost-Pic'/>", 480, 270, "assets/gfx/ghost_pic.png", -1, -1},
        {"<s/>", 480, 270, "", -1, -1},
        {"<s src=''><scale scale='2'/></s>", 480, 270, "", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xml) + " at " + std::to_string(c.gameWidth));
        voruda::VorG::width = c.gameWidth;
        voruda::VorG::height = c.gameHeight;
        // Several rows lead to the same key. With a full cache, the copy made by an earlier row
        // would satisfy the lookup below even if this row had made none.
        voruda::VorG::bitmap->clearCache();
        ui->_scaledAssets = std::vector<std::string>{};
        EXPECT_EQ(ui->loadScaledSrc(element(c.xml)), c.key);
        if (c.w < 0) {
            EXPECT_TRUE(ui->_scaledAssets->empty());
            continue;
        }
        // One string has three uses that must agree: it is returned, recorded in the list and used
        // as the key of the copy in the cache.
        EXPECT_EQ(*ui->_scaledAssets, std::vector<std::string>{c.key});
        auto copy = cached(c.key);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->get_width(), c.w);
        EXPECT_EQ(copy->get_height(), c.h);
    }
    voruda::VorG::width = 480;
    voruda::VorG::height = 270;

    // Another attribute and scale node, by name.
    ui->_scaledAssets = std::vector<std::string>{};
    // The path is read from "img" and the scaling from a child named "big"; when these arguments
    // are left out, "src" and "scale" are used.
    EXPECT_EQ(runtime::Reflect::callMethod(self(), "loadScaledSrc",
                                           {Value(element("<s img='pic'><big scale='2'/></s>")), Value("img"), Value("big")})
                  .asString(),
              "assets/gfx/pic.png_80x60");
}

TEST_F(VorUIScalingTest, TileSheetsScaleTileByTile) {
    auto sheet = runtime::make<platform::display::BitmapData>(40, 20, true, 0xFFFF0000u);
    sheet->fillRect(platform::geom::Rectangle(20, 0, 20, 20), 0xFF0000FFu);
    layouts->extra["assets/gfx/sheet.png"] = sheet;
    // The 2 and 1 describe the sheet, two tiles across and one down. With them the key ends in the
    // factor, _x2, where a plain image has its new size.
    EXPECT_EQ(ui->loadScaledSrc(element("<s src='sheet'><scale scale='2'/></s>"), "src", "scale", 2, 1),
              "assets/gfx/sheet.png_x2");
    auto scaled = cached("assets/gfx/sheet.png_x2");
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->get_width(), 80);
    EXPECT_EQ(scaled->get_height(), 40);
    // The tiles are now 40 × 40: the point 10, 10 lies in the red one, and x = 70 in the blue one,
    // which covers 40 to 79.
    EXPECT_EQ(scaled->getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(scaled->getPixel32(70, 30), 0xFF0000FFu);
    EXPECT_EQ(*ui->_scaledAssets, std::vector<std::string>{"assets/gfx/sheet.png_x2"});
    // A missing sheet gives no key: the unscaled path, nothing recorded.
    EXPECT_EQ(ui->loadScaledSrc(element("<s src='nosheet'><scale scale='2'/></s>"), "src", "scale", 2, 1),
              "assets/gfx/nosheet.png");
    // The list was not emptied between the two calls, so a key recorded for the missing sheet
    // would show up here as a second entry.
    EXPECT_EQ(ui->_scaledAssets->size(), 1u);
}

// The scale is found by measuring the cached image under the key against the unscaled image named
// by "src"; if either cannot be measured, the grid comes back as given.
TEST_F(VorUIScalingTest, SliceGridsScaleWithTheirImageKeepingTheEdgeDistances) {
    image("nine", 18, 18);
    image("flat", 18, 0);
    auto key = voruda::addons::ui::U::loadScaledImage("nine", 36, 36);
    ASSERT_TRUE(key);
    // 18.01 / 18 is about 1.0006, close enough to 1 for the grid to stay as it is.
    auto same = voruda::addons::ui::U::loadScaledImage("nine", 18.01, 18);
    const std::vector<int32_t> grid{6, 6, 11, 11};
    auto data = element("<c src='nine'/>");
    EXPECT_EQ(ui->load9SliceSprite_scaleSub(grid, data, *key), (std::vector<int32_t>{12, 12, 22, 22}));
    // The unscaled path, a scale within 0.001, a missing or empty unscaled image, no grid.
    EXPECT_EQ(ui->load9SliceSprite_scaleSub(grid, data, "assets/gfx/nine.png"), grid);
    EXPECT_EQ(ui->load9SliceSprite_scaleSub(grid, data, *same), grid);
    EXPECT_EQ(ui->load9SliceSprite_scaleSub(grid, element("<c src='ghost'/>"), *key), grid);
    EXPECT_EQ(ui->load9SliceSprite_scaleSub(grid, element("<c src='flat'/>"), *key), grid);
    EXPECT_EQ(ui->load9SliceSprite_scaleSub(std::nullopt, data, *key), std::nullopt);
    // A key that is not cached measures the unscaled image: nothing changes.
    EXPECT_EQ(ui->load9SliceSprite_scaleSub(grid, data, "assets/gfx/nine.png_99x99"), grid);

    // By name the array itself changes.
    auto array = runtime::Array::make({Value(6), Value(6), Value(11), Value(11)});
    auto answer = runtime::Reflect::callMethod(self(), "load9SliceSprite_scaleSub",
                                               {Value(array), Value(data), Value(*key)});
    EXPECT_EQ(answer.asArray(), array);
    EXPECT_EQ(array->get(2).asInt(), 22);
    EXPECT_EQ(array->get(3).asInt(), 22);
}

TEST_F(VorUIScalingTest, BitmapRectanglesCutTheImageOverTransparentWhite) {
    std::vector<uint32_t> pixels;
    // Pixel i is an opaque grey with i in each colour channel, so pixel 5 is 0xFF050505 and no two
    // cells look alike.
    for (uint32_t i = 0; i < 16; ++i) pixels.push_back(0xFF000000u | (i * 0x10101u));
    layouts->extra["assets/gfx/cells.png"] = testsupport::bitmapOf(4, 4, pixels);

    auto cut = UI::_loadBitmapRect("cells", "1,1,2,2");
    ASSERT_TRUE(cut);
    // The text means x, y, width, height. The pixel at x, y has index y × 4 + x, so the rectangle
    // takes 5 and 6 from one row, 9 and 10 from the next.
    EXPECT_EQ(testsupport::pixelsOf(*cut), (std::vector<uint32_t>{pixels[5], pixels[6], pixels[9], pixels[10]}));
    // Where the rectangle leaves the image the fill stays.
    auto edge = UI::_loadBitmapRect("cells", " 3, 3, 2 ,2");
    ASSERT_TRUE(edge);
    // Only the corner pixel, 3 × 4 + 3 = 15, lies in the image; the other three keep the fill. The
    // spaces in the text do no harm.
    EXPECT_EQ(testsupport::pixelsOf(*edge), (std::vector<uint32_t>{pixels[15], 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu}));

    // A wrong count, a word or an empty part gives null instead of a guessed rectangle, so a
    // caller has to check the result.
    for (const char* bad : {"1,1,2", "1,1,2,2,2", "1,x,2,2", "", "1,,2,2"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(UI::_loadBitmapRect("cells", bad), nullptr);
    }
    EXPECT_EQ(UI::_loadBitmapRect("ghost", "0,0,2,2"), nullptr);
    // A negative side makes a bitmap of no pixels on that axis.
    auto flat = UI::_loadBitmapRect("cells", "1,1,-2,3");
    ASSERT_TRUE(flat);
    // The width of -2 becomes 0 while the height stays 3: the caller gets a bitmap object, not
    // null, but with nothing in it.
    EXPECT_EQ(flat->get_width(), 0);
    EXPECT_EQ(flat->get_height(), 3);
    // By name, as a static of the class.
    auto byName = runtime::Reflect::callMethod(Value(&UI::staticClassInfo()), "_loadBitmapRect",
                                               {Value("cells"), Value("0,0,1,1")});
    auto one = byName.as<platform::display::BitmapData>();
    ASSERT_TRUE(one);
    EXPECT_EQ(one->getPixel32(0, 0), pixels[0]);
}

}  // namespace
