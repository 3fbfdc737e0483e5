/*
 * Checks how a UI loader turns small XML snippets into sprites, nine-slices, boxes, lines,
 * regions, tile tests and bars. The fixture registers bitmaps first; a test then parses a snippet
 * with element(), hands it to a loader method on ui and compares the widget's size, colours,
 * graphic key or error text with literal values. Tables of cases carry the defaults and size
 * limits. Later checks in a test can depend on earlier ones, because the asset lists, the name
 * index and the shared graphics outlive a single load. Some loads also go through reflection, so
 * the method names must stay reachable as strings.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/LoaderFixture.h"
#include "voruda/addons/ui/BarStyle.h"
#include "voruda/addons/ui/LineAxis.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/VorUILine.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUITileTest.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/ui/VorBarFillDirection.h"

using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::LineAxis;
using voruda::addons::ui::VorUI9SliceSprite;
using voruda::addons::ui::VorUISprite;
using voruda::ui::VorBarFillDirection;

namespace {

// Adds the pictures that the expected sizes below are worked out from; changing their dimensions
// changes the numbers in several tables.
class VorUILoadGraphicsTest : public testsupport::LoaderFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because image() and layouts, used right after it, belong to
        // the base class.
        LoaderFixture::SetUp();
        image("pic", 40, 30);
        // At 18x18 the grid 6,6,11,11 fits inside the picture, and a scale of 2 gives the 36x36
        // that the nine-slice test looks for in the asset id.
        image("nine", 18, 18);
        // The same image inside the image folder and outside it, named by "raw:" paths.
        for (const char* path : {"assets/images/asbak.png", "assets/gfx/asbak.png"})
            layouts->extra[path] = runtime::make<platform::display::BitmapData>(32, 16, true, 0xFF336699u);
    }
    // Reads the sprite's own bitmap as 32-bit ARGB, alpha in the top byte. It follows the graphic
    // pointer without a check, so the sprite must already have a graphic.
    static uint32_t pixel(const Ref<voruda::VorSprite>& sprite, int32_t x, int32_t y) {
        return sprite->get_graphic()->bitmap->getPixel32(x, y);
    }
};

TEST_F(VorUILoadGraphicsTest, SpritesTakeTheirImageSizeRatioOrSolidColour) {
    struct Case {
        const char* xml;
        double w, h;
        int32_t axis;
    };
    // An axis of 1 means the height is derived from the width: 64 / 2 = 32. An axis of 0 means the
    // width is derived from the height: 32 / 2 = 16. Without a ratio the axis stays -1 and both
    // sizes are taken as written. Limits act on the written size, so a height of 10 rises to 20
    // and a width of 300 drops to 100, while a scale child multiplies the image's 40x30 into
    // 80x60.
    const Case cases[] = {
        {"<sprite src='pic'/>", 40, 30, -1},
        {"<sprite src='pic' width='64' resize_ratio='2'/>", 64, 32, 1},
        {"<sprite src='pic' resize_ratio_x='2' height='32'/>", 16, 32, 0},
        {"<sprite src='pic' width='20' height='50'/>", 20, 50, -1},
        {"<sprite src='pic' width='30' height='10'><min_size height='20'/></sprite>", 30, 20, -1},
        {"<sprite src='pic' width='300' height='10'><max_size width='100'/></sprite>", 100, 10, -1},
        {"<sprite src='pic'><scale scale='2'/></sprite>", 80, 60, -1},
        {"<sprite width='20' height='10' color='0xFF00FF00'/>", 20, 10, -1},
        {"<sprite src='raw:assets/images/asbak.png' width='64' resize_ratio='2'/>", 64, 32, 1},
        {"<sprite src='raw:assets/images/asbak.png' resize_ratio_x='2' height='32'/>", 16, 32, 0},
        {"<sprite src='raw:assets/gfx/asbak.png' width='64' resize_ratio='2'/>", 64, 32, 1},
        {"<sprite src='raw:assets/gfx/asbak.png' resize_ratio_x='2' height='32'/>", 16, 32, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        auto sprite = ui->_loadSprite(element(c.xml));
        // A fatal assertion leaves the whole test, not just this round of the loop, because the
        // lines after it dereference the pointer.
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->get_width(), c.w);
        EXPECT_EQ(sprite->get_height(), c.h);
        EXPECT_EQ(sprite->resize_ratio_axis, c.axis);
        EXPECT_EQ(sprite->x, 0);
    }
    auto ratio = ui->_loadSprite(element("<sprite src='pic' width='64' resize_ratio='2' resize_point='se'/>"));
    EXPECT_EQ(ratio->resize_ratio, 2);
    // The compass word becomes a fraction of the size: 'se' is the far corner (1, 1), while 'c' in
    // the nine-slice test gives 0.5.
    EXPECT_EQ(ratio->resize_point->x, 1);
    EXPECT_EQ(ratio->resize_point->y, 1);
    // The picture has been resized from 40x30 to 64x32 here, so this shows that the image's colour
    // survives the scaling.
    EXPECT_EQ(pixel(ratio, 5, 5), 0xFF336699u);

    auto green = ui->_loadSprite(element("<sprite width='20' height='10' color='0xFF00FF00'/>"));
    // (19, 9) is the last pixel of a 20x10 bitmap, which shows that the fill reaches the far
    // corner.
    EXPECT_EQ(pixel(green, 19, 9), 0xFF00FF00u);
    auto clear = ui->_loadSprite(element("<sprite width='20' height='10'/>"));
    // Shifting by 24 leaves just the alpha byte, so the colour bits of a transparent pixel are not
    // part of the check.
    EXPECT_EQ(pixel(clear, 3, 3) >> 24, 0u);
    // Neither source nor size: a graphic of no pixels, the widget there all the same.
    auto nothing = ui->_loadSprite(element("<sprite/>"));
    ASSERT_TRUE(nothing && nothing->get_graphic());
    EXPECT_EQ(nothing->get_graphic()->bitmap->get_width(), 0);
    EXPECT_EQ(nothing->get_graphic()->bitmap->get_height(), 0);
    // An image that does not exist: what a sprite without a graphic shows.
    auto missing = ui->_loadSprite(element("<sprite src='ghost'/>"));
    // Comparing with a sprite built from a null graphic avoids naming the fallback picture; the
    // test just needs both to hold the same graphic.
    auto bare = runtime::make<VorUISprite>(0, 0, Value());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->get_graphic(), bare->get_graphic());

    // Bad colour text raises an error instead of falling back to a default, and the message
    // repeats the offending text.
    EXPECT_EQ(errorOf([&] { ui->_loadSprite(element("<sprite width='2' height='2' color='nope'/>")); }),
              "U.parseHex() unable to parse hex String nope");
    // Calling by name passes the element as a boxed Value, and the cast back yields null if the
    // result is not a sprite of this type.
    EXPECT_TRUE(runtime::Reflect::callMethod(self(), "_loadSprite", {Value(element("<sprite src='pic'/>"))})
                    .as<VorUISprite>());
}

TEST_F(VorUILoadGraphicsTest, ASpriteResizedLaterScalesTheImageAtItsOwnPath) {
    for (const char* path : {"raw:assets/images/asbak.png", "raw:assets/gfx/asbak.png"}) {
        SCOPED_TRACE(path);
        auto sprite = ui->_loadSprite(element(std::string("<sprite src='") + path + "'/>"));
        // The source is 32x16, a 2:1 shape, and 48x40 is not, so the two sides have to stretch
        // independently.
        sprite->resize(48, 40);
        EXPECT_EQ(sprite->get_width(), 48);
        EXPECT_EQ(sprite->get_height(), 40);
    }
}

TEST_F(VorUILoadGraphicsTest, NineSlicesBuildFromTheirSourceOrScaledSource) {
    // An explicit zero on either side yields no widget at all, unlike a missing size, which falls
    // back to 10 as the plain chrome below shows.
    EXPECT_EQ(ui->_load9SliceSprite(element("<nine_slice width='0'/>")), nullptr);
    EXPECT_EQ(ui->_load9SliceSprite(element("<nine_slice src='nine' height='0'/>")), nullptr);

    auto plain = ui->_load9SliceSprite(element("<chrome/>"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->get_width(), 10);
    EXPECT_EQ(plain->get_height(), 10);
    // The key is optional; value_or turns a missing one into an empty string, so the search fails
    // as an ordinary expectation instead of throwing.
    EXPECT_NE(plain->get_graphic()->key.value_or("").find(voruda::addons::ui::VorUIAssets::IMG_CHROME), std::string::npos);
    // The second argument selects the default picture when the element names no source: 'tab_menu'
    // gives the flat chrome.
    auto tab = ui->_load9SliceSprite(element("<chrome/>"), "tab_menu");
    EXPECT_NE(tab->get_graphic()->key.value_or("").find(voruda::addons::ui::VorUIAssets::IMG_CHROME_FLAT),
              std::string::npos);

    auto nine = ui->_load9SliceSprite(
        element("<nine_slice src='nine' width='36' height='24' slice9='6,6,11,11' tile='VH' antialias='true' "
                "resize_ratio='1.5' resize_point='c' color='0xFF808080'/>"));
    ASSERT_TRUE(nine);
    // Width, height and ratio agree here: 36 / 1.5 = 24. The check therefore holds whether the
    // height is read or derived from the width.
    EXPECT_EQ(nine->get_width(), 36);
    EXPECT_EQ(nine->get_height(), 24);
    // With no scale child the grid is stored exactly as written; compare the doubled grid further
    // down.
    EXPECT_EQ(nine->_slice9, (std::vector<int32_t>{6, 6, 11, 11}));
    EXPECT_EQ(nine->_tile, VorUI9SliceSprite::TILE_BOTH);
    EXPECT_FALSE(nine->_smooth) << "a nine-slice reads no antialias";
    EXPECT_EQ(nine->resize_ratio, 1.5);
    EXPECT_EQ(nine->resize_ratio_axis, 1);
    EXPECT_EQ(nine->resize_point->x, 0.5);
    EXPECT_NE(nine->get_graphic()->key.value_or("").find("assets/gfx/nine.png"), std::string::npos);
    // Smoothing is switched on by the smooth attribute, in contrast to the antialias one above.
    EXPECT_TRUE(ui->_load9SliceSprite(element("<nineslice src='nine' smooth='true'/>"))->_smooth);

    // A scaled source: the grid follows the image and the unscaled id goes to the clean-up.
    auto scaled = ui->_load9SliceSprite(
        element("<nineslicesprite src='nine' width='40' height='40' slice9='6,6,11,11'><scale_src scale='2'/>"
                "</nineslicesprite>"));
    ASSERT_TRUE(scaled);
    // Each grid coordinate is multiplied by the scale of 2, so 6 becomes 12 and 11 becomes 22. An
    // unscaled grid would cut the enlarged picture in the wrong places.
    EXPECT_EQ(scaled->_slice9, (std::vector<int32_t>{12, 12, 22, 22}));
    // The suffix is the size of the scaled picture, 18 * 2 = 36, and not the widget's 40x40.
    EXPECT_EQ(scaled->_asset_id, "assets/gfx/nine.png_36x36");
    // The whole list is compared, so this also proves that the unscaled loads above added nothing
    // to it.
    EXPECT_EQ(*ui->_assetsToCleanUp, std::vector<std::string>{"assets/gfx/nine.png"});
    EXPECT_EQ(*ui->_scaledAssets, std::vector<std::string>{"assets/gfx/nine.png_36x36"});
    // A scale child that does not apply keeps the plain image and cleans nothing up.
    ui->_assetsToCleanUp = std::vector<std::string>{};
    auto unscaled = ui->_load9SliceSprite(
        element("<chrome src='nine' slice9='6,6,11,11'><scale_src screen_ratio='0' scale='2'/></chrome>"));
    EXPECT_EQ(unscaled->_slice9, (std::vector<int32_t>{6, 6, 11, 11}));
    EXPECT_NE(unscaled->get_graphic()->key.value_or("").find("assets/gfx/nine.png"), std::string::npos);
    // This relies on the list having been replaced just before the load; otherwise the entry from
    // the scaled nine-slice would still be there.
    EXPECT_TRUE(ui->_assetsToCleanUp->empty());

    // A missing image: the nine-slice shows the engine's fallback picture, nothing painted.
    auto ghost = ui->_load9SliceSprite(element("<chrome src='ghost'/>"));
    ASSERT_TRUE(ghost);
    // The id keeps the resolved path of the requested image even though nothing could be loaded
    // from it.
    EXPECT_EQ(ghost->_asset_id, "assets/gfx/ghost.png");
    EXPECT_EQ(ghost->paintScale9_id, "");
    EXPECT_EQ(errorOf([&] { ui->_load9SliceSprite(element("<chrome color='nope'/>")); }),
              "U.parseHex() unable to parse hex String nope");
    EXPECT_TRUE(runtime::Reflect::callMethod(self(), "_load9SliceSprite", {Value(element("<chrome/>")), Value("tab_menu")})
                    .as<VorUI9SliceSprite>());
}

TEST_F(VorUILoadGraphicsTest, BoxesAreFramesSharedThroughTheCache) {
    auto box = ui->_loadBox(element("<box width='50' height='20' thickness='2'/>"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->get_width(), 50);
    EXPECT_EQ(box->get_height(), 20);
    // The cache key is size, colour and thickness. The colour is printed as a signed 32-bit
    // number, so opaque black, 0xFF000000, reads -16777216.
    const std::string key = "50x20:-16777216:2";
    EXPECT_EQ(box->get_graphic()->key, key);
    // A thickness of 2 on a 50x20 box covers columns 0, 1, 48 and 49 and rows 0, 1, 18 and 19. The
    // points include two opposite corners, the inner column of the right edge and the inner row of
    // the bottom edge.
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {49, 19}, {48, 10}, {25, 18}}) EXPECT_EQ(pixel(box, x, y), 0xFF000000u);
    // These lie just inside the frame: the clear area runs from (2, 2) to (47, 17).
    for (auto [x, y] : {std::pair{2, 2}, {47, 17}, {25, 10}}) EXPECT_EQ(pixel(box, x, y), 0u);
    auto again = ui->_loadBox(element("<box width='50' height='20' thickness='2'/>"));
    // Equal attributes give the very same graphic object, not a copy, so painting into one box's
    // bitmap would show in the other.
    EXPECT_EQ(again->get_graphic(), box->get_graphic());

    struct Case {
        const char* xml;
        double w, h;
        const char* key;
    };
    // Size limits are applied before the key is built, so the key holds the final size. Red,
    // 0xFFFF0000, prints as -65536. The thickness of 40% becomes 192, which is 40% of 480 and so
    // is not measured against the box, and it is not cut down to the box's 12 pixels of height.
    const Case cases[] = {
        {"<box/>", 10, 10, "10x10:-16777216:1"},
        {"<box width='5' height='5' color=''><min_size width='8' height='9'/></box>", 8, 9, "8x9:0:1"},
        {"<box width='30' height='30' color='RED' thickness='40%'><max_size height='12'/></box>", 30, 12,
         "30x12:-65536:192"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        auto made = ui->_loadBox(element(c.xml));
        EXPECT_EQ(made->get_width(), c.w);
        EXPECT_EQ(made->get_height(), c.h);
        EXPECT_EQ(made->get_graphic()->key, c.key);
    }
    EXPECT_EQ(errorOf([&] { ui->_loadBox(element("<box color='nope'/>")); }),
              "U.parseHex() unable to parse hex String nope");
}

TEST_F(VorUILoadGraphicsTest, LinesRegionsAndTileTests) {
    struct Line {
        const char* xml;
        LineAxis axis;
        double length, thickness;
    };
    // An explicit thickness wins over the bounds. Without one, a horizontal line takes its height
    // as thickness and a vertical line its width, so width 6 and height 30 give length 30 and
    // thickness 6. Axis words ignore case, and a length of 0 is raised to 1.
    const Line lines[] = {
        {"<line axis='h' thickness='3'/>", LineAxis::HORIZONTAL, 10, 3},
        {"<line axis='H' height='4'/>", LineAxis::HORIZONTAL, 10, 4},
        {"<line/>", LineAxis::HORIZONTAL, 10, 10},
        {"<line axis='vert' width='6' height='30'/>", LineAxis::VERTICAL, 30, 6},
        {"<line axis='v' thickness='2' width='6' height='30'/>", LineAxis::VERTICAL, 30, 2},
        // An unknown word: vertical, its bounds as they are.
        {"<line axis='diagonal' thickness='3' width='7' height='20'/>", LineAxis::VERTICAL, 20, 3},
        {"<line axis='diagonal' width='7' height='0'/>", LineAxis::VERTICAL, 1, 7},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.xml);
        auto line = ui->_loadLine(element(l.xml));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->get_axis(), l.axis);
        EXPECT_EQ(line->get_length(), l.length);
        EXPECT_EQ(line->get_thickness(), l.thickness);
    }
    // The mask drops the alpha byte, so these two checks cover red, green and blue alone.
    EXPECT_EQ(static_cast<uint32_t>(ui->_loadLine(element("<line/>"))->color) & 0xFFFFFFu, 0u);
    EXPECT_EQ(static_cast<uint32_t>(ui->_loadLine(element("<line color='0x00FF00'/>"))->color) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(errorOf([&] { ui->_loadLine(element("<line color='nope'/>")); }),
              "U.parseHex() unable to parse hex String nope");

    struct Region {
        const char* xml;
        double w, h;
        bool visible;
    };
    // Sizes lose their fraction after the limit is applied: 300.7 is capped to 100.5 and ends as
    // 100. A height of 5 is raised to the minimum of 12.
    const Region regions[] = {
        {"<region/>", 10, 10, true},
        {"<region width='30' height='5' visible='false'><min_size height='12'/></region>", 30, 12, false},
        {"<region width='300.7'><max_size width='100.5'/></region>", 100, 10, true},
    };
    for (const auto& r : regions) {
        SCOPED_TRACE(r.xml);
        auto region = ui->_loadRegion(element(r.xml));
        EXPECT_EQ(region->get_width(), r.w);
        EXPECT_EQ(region->get_height(), r.h);
        EXPECT_EQ(region->visible, r.visible);
    }

    struct Tiles {
        const char* xml;
        int32_t tile;
    };
    // Tiles are square, with the smaller of the two quotients as their side. By default there are
    // 2 each way: 100 / 2 = 50 and 60 / 2 = 30 give 30. Limits come before the division, so a
    // width capped at 40 gives 20. Five tiles across also give 100 / 5 = 20. In the last case 3 /
    // 2 = 1.5 has to come out as 2.
    const Tiles tiles[] = {
        {"<tile_test width='100' height='60'/>", 30},
        {"<tile_test width='10' height='10'><min_size width='100' height='60'/></tile_test>", 30},
        {"<tile_test width='100' height='60'><max_size width='40'/></tile_test>", 20},
        {"<tile_test width='100' height='60' tiles_w='5'/>", 20},
        {"<tile_test width='3' height='3'/>", 2},
    };
    for (const auto& t : tiles) {
        SCOPED_TRACE(t.xml);
        auto test = ui->_loadTileTest(element(t.xml));
        EXPECT_EQ(test->tileWidth, t.tile);
        EXPECT_EQ(test->tileHeight, t.tile);
    }
    auto plain = ui->_loadTileTest(element("<tile_test/>"));
    EXPECT_EQ(plain->_tilesWide, 2);
    EXPECT_EQ(plain->_tilesTall, 2);
    EXPECT_EQ(static_cast<uint32_t>(plain->_color1), 0xFF808080u);
    EXPECT_EQ(static_cast<uint32_t>(plain->_color2), 0xFFC4C4C4u);
    // The value -1 stands for a base tile size that was not given.
    EXPECT_EQ(plain->baseTileSize, -1);
    // Unlike the sprite, box, line and bar loaders, this one does not throw on unreadable colour
    // text; the colour becomes 0.
    auto odd = ui->_loadTileTest(element("<tile_test color1='nope' color2='' base_tile_size='4' floor_to_even='1'/>"));
    EXPECT_EQ(static_cast<uint32_t>(odd->_color1), 0u);
    EXPECT_EQ(static_cast<uint32_t>(odd->_color2), 0u);
    EXPECT_EQ(odd->baseTileSize, 4);
    EXPECT_TRUE(odd->floorToEven);
}

TEST_F(VorUILoadGraphicsTest, BarsReadTheirStyleRangeAndParent) {
    auto plain = ui->_loadBar(element("<bar/>"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->barWidth, 100);
    EXPECT_EQ(plain->barHeight, 10);
    EXPECT_EQ(plain->get_width(), 100);
    EXPECT_EQ(plain->fillDirection, VorBarFillDirection::LEFT_TO_RIGHT);
    // With no value given the bar starts full, at its default maximum of 100.
    EXPECT_EQ(plain->value, 100);
    EXPECT_EQ(plain->min, 0);
    EXPECT_EQ(plain->max, 100);
    ASSERT_TRUE(plain->style);
    // Red is a last resort: the checks further down show it disappearing once a colour list or a
    // picture supplies the fill.
    EXPECT_EQ(plain->style->filledColor, voruda::util::VorColor(0xFFFF0000u));
    EXPECT_EQ(plain->style->borderColor, std::nullopt);
    EXPECT_EQ(plain->style->gradRotation, 90);
    EXPECT_EQ(plain->style->chunkSize, 1);
    EXPECT_EQ(plain->style->filledImgSrc, "");
    EXPECT_EQ(plain->style->emptyImgSrc, "");

    // Each missing side falls back on its own, so giving just a width keeps the height of 10, and
    // giving just a height keeps the width of 100.
    EXPECT_EQ(ui->_loadBar(element("<bar width='50'/>"))->barHeight, 10);
    EXPECT_EQ(ui->_loadBar(element("<bar width='50'/>"))->barWidth, 50);
    EXPECT_EQ(ui->_loadBar(element("<bar height='20'/>"))->barWidth, 100);
    EXPECT_EQ(ui->_loadBar(element("<bar height='20'/>"))->barHeight, 20);

    // The words are matched without regard to case, as the second entry shows, and an unknown word
    // falls back to left to right without an error.
    const std::pair<const char*, VorBarFillDirection> words[] = {
        {"left_to_right", VorBarFillDirection::LEFT_TO_RIGHT},
        {"Right_To_Left", VorBarFillDirection::RIGHT_TO_LEFT},
        {"top_to_bottom", VorBarFillDirection::TOP_TO_BOTTOM},
        {"bottom_to_top", VorBarFillDirection::BOTTOM_TO_TOP},
        {"horizontal_inside_out", VorBarFillDirection::HORIZONTAL_INSIDE_OUT},
        {"horizontal_outside_in", VorBarFillDirection::HORIZONTAL_OUTSIDE_IN},
        {"vertical_inside_out", VorBarFillDirection::VERTICAL_INSIDE_OUT},
        {"vertical_outside_in", VorBarFillDirection::VERTICAL_OUTSIDE_IN},
        {"sideways", VorBarFillDirection::LEFT_TO_RIGHT},
    };
    for (const auto& [word, direction] : words) {
        SCOPED_TRACE(word);
        EXPECT_EQ(ui->_loadBar(element(std::string("<bar fill_direction='") + word + "'/>"))->fillDirection, direction);
    }

    auto hp = runtime::make<voruda::addons::ui::VorUIRegion>(0, 0, 5, 5);
    // The region has to be registered before the bar loads, because parent_ref is looked up at
    // that moment. It is stored under 'hp' and found through 'HP', so the reference ignores case,
    // while the variable name keeps its capital.
    ui->_asset_index->set("hp", hp);
    auto tracking = ui->_loadBar(element("<bar parent_ref='HP' variable='Health' value='40' min='-10' max='60'/>"));
    // Both sides are brought to the base object pointer so that identity is compared, not content.
    EXPECT_EQ(tracking->parent.asObject(), std::static_pointer_cast<runtime::Object>(hp));
    EXPECT_EQ(tracking->parentVariable, "Health");
    EXPECT_EQ(tracking->value, 40);
    EXPECT_EQ(tracking->min, -10);
    EXPECT_EQ(tracking->max, 60);
    EXPECT_TRUE(ui->_loadBar(element("<bar parent_ref='nobody'/>"))->parent.isNull());
    // A value above the range is clamped to the maximum, here the default 100.
    EXPECT_EQ(ui->_loadBar(element("<bar value='500'/>"))->value, 100);

    auto listed = ui->_loadBar(element("<bar colors='0xFF0000,0x00FF00' empty_colors='0x000000,0x111111' rotation='45' "
                                       "chunk_size='4' empty_color='0x222222' border_color='white'/>"));
    ASSERT_TRUE(listed->style->filledColors);
    EXPECT_EQ(listed->style->filledColors->size(), 2u);
    // A six-digit colour gets full alpha: 0x00FF00 becomes 0xFF00FF00.
    EXPECT_EQ((*listed->style->filledColors)[1], voruda::util::VorColor(0xFF00FF00u));
    EXPECT_EQ(listed->style->emptyColors->size(), 2u);
    EXPECT_EQ(listed->style->filledColor, std::nullopt) << "a list leaves the red default out";
    EXPECT_EQ(listed->style->emptyColor, voruda::util::VorColor(0xFF222222u));
    EXPECT_EQ(listed->style->borderColor, voruda::util::VorColor(0xFFFFFFFFu));
    EXPECT_EQ(listed->style->gradRotation, 45);
    EXPECT_EQ(listed->style->chunkSize, 4);
    // Where both spellings are present the longer one wins: filled_colors beats colors, and
    // filled_color beats color. An explicit single colour is also kept next to a list; just the
    // red default is left out.
    auto both = ui->_loadBar(element("<bar filled_colors='blue' colors='red' filled_color='0x010101' color='0x020202'/>"));
    EXPECT_EQ((*both->style->filledColors)[0], voruda::util::VorColor(0xFF0000FFu));
    EXPECT_EQ(both->style->filledColor, voruda::util::VorColor(0xFF010101u));
    EXPECT_EQ(ui->_loadBar(element("<bar color='0x020202'/>"))->style->filledColor, voruda::util::VorColor(0xFF020202u));

    // These pictures are registered here because the bars below refer to them by name; 100x10
    // matches the default bar size.
    image("fill", 100, 10, 0xFF00FF00u);
    image("hollow", 100, 10, 0xFF0000FFu);
    auto pictured = ui->_loadBar(element("<bar src='fill'/>"));
    EXPECT_EQ(pictured->style->filledImgSrc, "assets/gfx/fill.png");
    EXPECT_EQ(pictured->style->filledColor, std::nullopt);
    // src_filled takes precedence over src, so the unregistered name 'other' never reaches the
    // style.
    auto both2 = ui->_loadBar(element("<bar src_filled='fill' src='other' src_empty='hollow'/>"));
    EXPECT_EQ(both2->style->filledImgSrc, "assets/gfx/fill.png");
    EXPECT_EQ(both2->style->emptyImgSrc, "assets/gfx/hollow.png");

    struct Bad {
        const char* xml;
        const char* error;
    };
    // The range must be strictly increasing, so equal ends are refused. An unreadable max ends in
    // the same range error, not in a parse error. In a colour list one bad entry is enough to fail
    // the whole bar.
    const Bad bad[] = {
        {"<bar min='10' max='10'/>", "VorBar: max cannot be less than or equal to min"},
        {"<bar min='10' max='nope'/>", "VorBar: max cannot be less than or equal to min"},
        {"<bar color='nope'/>", "U.parseHex() unable to parse hex String nope"},
        {"<bar border_color='nope'/>", "U.parseHex() unable to parse hex String nope"},
        {"<bar empty_color='nope'/>", "U.parseHex() unable to parse hex String nope"},
        {"<bar colors='red,nope'/>", "U.parseHex() unable to parse hex String nope"},
        {"<bar empty_colors='nope'/>", "U.parseHex() unable to parse hex String nope"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.xml);
        EXPECT_EQ(errorOf([&] { ui->_loadBar(element(b.xml)); }), b.error);
    }
    // Sizes beyond the platform's limits are refused by the bitmap; a nine-slice panel is
    // painted within them and stretched instead.
    for (const char* xml : {"<box width='20000' height='10'/>", "<sprite width='20000' height='10'/>",
                            "<sprite src='pic' width='9000' height='9000'/>", "<bar width='20000'/>"}) {
        SCOPED_TRACE(xml);
        // The tag name picks the loader, and reflection lets one loop call loaders whose return
        // types differ.
        std::string kind = runtime::Xml::parse(xml).firstElement().nodeName();
        const char* loader = kind == "box" ? "_loadBox" : kind == "sprite" ? "_loadSprite" : kind == "bar" ? "_loadBar"
                                                                                                              : "_load9SliceSprite";
        EXPECT_EQ(errorOf([&] { runtime::Reflect::callMethod(self(), loader, {Value(element(xml))}); }),
                  "Invalid BitmapData size");
    }
    auto tall = runtime::Reflect::callMethod(self(), "_load9SliceSprite", {Value(element("<chrome width='10' height='20000'/>"))})
                    .as<voruda::VorSprite>();
    ASSERT_TRUE(tall);
    // The widget reports the full requested height even though the painted panel is smaller.
    EXPECT_EQ(tall->get_height(), 20000);
    // The tag and the missing attributes do not matter to these loaders: a bare element still
    // gives a widget built from defaults.
    for (const char* name : {"_loadBox", "_loadLine", "_loadRegion", "_loadTileTest", "_loadBar"})
        EXPECT_TRUE(runtime::Reflect::callMethod(self(), name, {Value(element("<e/>"))}).isObject()) << name;
}

}  // namespace
