/*
 * Checks the two-coloured grids of VorGridOverlay: the pixels and sizes it makes, the arguments it
 * refuses, and what reaches the stage. The cells helper turns a bitmap into rows of digits, so a
 * whole pattern is compared with a few short strings. Creation and overlaying are first called
 * directly, then by name through the class registry, and last a grid is added to the running state
 * and read back from a rendered frame. A refusal shows as a null result from create and overlay,
 * but as an exception from createGrid.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"
#include "tests/support/PngOutput.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/display/VorGridOverlay.h"

using platform::display::BitmapData;
using runtime::Ref;
using voruda::VorSprite;
using voruda::addons::display::VorGridOverlay;

namespace {

// Full ARGB values that create uses when it is given no colours. The tests compare pixels with
// them exactly, so a change to those defaults has to be made here too.
constexpr uint32_t kGridOverlayC1 = 0xffe7e6e6;
constexpr uint32_t kGridOverlayC2 = 0xffd9d5d5;

// Grids in the started 480 × 270 game.
struct VorGridOverlayTest : testsupport::ToolkitButtonFixture {
    // The colour of each cell (its top-left pixel) in rows, 1 for the first colour, 2 for the
    // second, 0 for anything else.
    static std::vector<std::string> cells(const Ref<BitmapData>& b, int32_t cw, int32_t ch) {
        std::vector<std::string> rows;
        // Both steps must be positive, or the loops never end. A cell cut off by the edge still
        // counts: 270 pixels in cells of 16 give 17 rows.
        for (int32_t y = 0; y < b->get_height(); y += ch) {
            std::string row;
            for (int32_t x = 0; x < b->get_width(); x += cw) {
                uint32_t p = b->getPixel32(x, y);
                // The whole ARGB value is compared, so the right colour with another alpha still
                // gives 0.
                row += p == kGridOverlayC1 ? '1' : p == kGridOverlayC2 ? '2' : '0';
            }
            rows.push_back(row);
        }
        return rows;
    }
};

}  // namespace

TEST_F(VorGridOverlayTest, CreateCoversTheAreaWithCellsOrGivesNull) {
    struct Case {
        int32_t cw, ch, w, h;
        bool alternate;
        std::vector<std::string> rows;  // empty: no sprite
    };
    // With alternate on, the rows take turns in their first colour: 30 x 20 in cells of 10 gives
    // 121 above 212. With it off each row starts with the first colour, which makes columns. A
    // cell of 16 over an area of 8 x 8 does not fit even once and gives no sprite.
    const Case cases[] = {
        {10, 10, 30, 20, true, {"121", "212"}},
        {10, 10, 20, 10, true, {"12"}},
        {10, 10, 40, 20, false, {"1212", "1212"}},
        {16, 16, 8, 8, true, {}},
        {0, 10, 30, 20, true, {}},  // a cell of no size gives no grid
        {10, -3, 30, 20, true, {}},
    };
    for (const auto& c : cases) {
        auto sprite = VorGridOverlay::create(c.cw, c.ch, c.w, c.h, c.alternate);
        std::string what = std::to_string(c.cw) + "x" + std::to_string(c.ch) + " over " + std::to_string(c.w) +
                           "x" + std::to_string(c.h);
        // This branch has to come before cells is called, because the refused cases include a
        // width of 0 and a height of -3.
        if (c.rows.empty()) {
            EXPECT_EQ(sprite, nullptr) << what;
            continue;
        }
        ASSERT_NE(sprite, nullptr) << what;
        auto pixels = sprite->get_pixels();
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->get_width(), c.w);
        EXPECT_EQ(pixels->get_height(), c.h);
        EXPECT_EQ(cells(pixels, c.cw, c.ch), c.rows) << what;
        // Every pixel of a cell is painted, the last ones included.
        EXPECT_EQ(pixels->getPixel32(c.w - 1, c.h - 1), pixels->getPixel32(c.w - c.cw, c.h - c.ch)) << what;
        // A new sprite arrives with dirty set, whereas overlay leaves a cleared flag cleared, as
        // the next test shows.
        EXPECT_TRUE(sprite->dirty);
    }
    // -1 is the whole game area.
    auto whole = VorGridOverlay::create(16, 16);
    ASSERT_NE(whole, nullptr);
    // The area is kept whole although 270 is no multiple of 16: the last row of cells covers y 256
    // to 269 and is 14 pixels high.
    EXPECT_EQ(whole->get_pixels()->get_width(), 480);
    EXPECT_EQ(whole->get_pixels()->get_height(), 270);
    EXPECT_EQ(whole->get_pixels()->getPixel32(479, 269), kGridOverlayC2);  // row 16 starts with c1, cell 29
    // The cell of no size is refused where the grid is made.
    EXPECT_THROW(VorGridOverlay::createGrid(0, 10, 30, 20, true, kGridOverlayC1, kGridOverlayC2), runtime::Exception);
}

TEST_F(VorGridOverlayTest, OverlayTintsThePictureAndCopiesOnlyWhatFits) {
    auto sprite = runtime::make<VorSprite>(0, 0);
    sprite->makeGraphic(20, 10, 0xff000080, true);
    // Cleared by hand so that the check after overlay can tell whether the call set it again.
    sprite->dirty = false;
    // The grid of 30 x 20 is larger than the picture of 20 x 10. The sprite is painted in place
    // and returned, and its bitmap keeps its size.
    auto same = VorGridOverlay::overlay(sprite, 10, 10, 30, 20);
    ASSERT_EQ(same, sprite);
    EXPECT_FALSE(sprite->dirty);
    auto pixels = sprite->get_pixels();
    ASSERT_EQ(pixels->get_width(), 20);
    // 0x88 of the grid's colour over the blue beneath: neither colour alone.
    uint32_t first = pixels->getPixel32(0, 0), second = pixels->getPixel32(10, 0);
    EXPECT_EQ(first >> 24, 0xffu);
    EXPECT_NE(first & 0xffffff, 0x000080u);
    EXPECT_NE(first & 0xffffff, kGridOverlayC1 & 0xffffff);
    // Blue goes from 0x80 towards the grid's 0xe6: at a weight of 0x88 / 0xff that is about 230 *
    // 0.53 + 128 * 0.47, or 182.
    EXPECT_GT(first & 0xff, 0x80u);
    EXPECT_NE(first, second);
    // The last pixel lies in cell (1, 0), like (10, 0), so the tint reaches the picture's far
    // corner.
    EXPECT_EQ(pixels->getPixel32(19, 9), second);

    auto untouched = runtime::make<VorSprite>(0, 0);
    untouched->makeGraphic(8, 8, 0xff000080, true);
    // A refusal returns null, not the sprite, so a caller must keep its own reference.
    EXPECT_EQ(VorGridOverlay::overlay(untouched, 16, 16, 8, 8), nullptr);
    EXPECT_EQ(VorGridOverlay::overlay(untouched, 0, 0, 8, 8), nullptr);
    EXPECT_EQ(untouched->get_pixels()->getPixel32(0, 0), 0xff000080u);
}

TEST_F(VorGridOverlayTest, TheStaticsAreReachedByNameWithTheirDefaults) {
    // The lookup by name depends on this registration.
    voruda::addons::registerToolkitClasses();
    auto cls = runtime::ClassRegistry::find("voruda.addons.display.VorGridOverlay");
    ASSERT_NE(cls, nullptr);
    // Only the four sizes are passed; alternation and both colours come from the registered
    // defaults and give the same pattern as the first case above.
    auto made = runtime::Reflect::callMethod(runtime::Value(cls), "create", {runtime::Value(10), runtime::Value(10),
                                                                               runtime::Value(30), runtime::Value(20)});
    auto sprite = made.as<VorSprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(cells(sprite->get_pixels(), 10, 10), (std::vector<std::string>{"121", "212"}));
    // Colours 1 and 2 have an alpha of 0, yet the bitmap must give them back unchanged. Pixel (5,
    // 0) is the first of the second cell.
    auto grid = runtime::Reflect::callMethod(runtime::Value(cls), "createGrid",
                                             {runtime::Value(5), runtime::Value(5), runtime::Value(10),
                                              runtime::Value(5), runtime::Value(true), runtime::Value(1),
                                              runtime::Value(2)});
    ASSERT_NE(grid.as<BitmapData>(), nullptr);
    EXPECT_EQ(grid.as<BitmapData>()->getPixel32(5, 0), 2u);
    EXPECT_TRUE(runtime::Reflect::callMethod(runtime::Value(cls), "overlay",
                                             {runtime::Value(sprite), runtime::Value(16), runtime::Value(16),
                                              runtime::Value(8), runtime::Value(8)})
                    .isNull());
}

TEST_F(VorGridOverlayTest, AGridOnTheStageIsDrawnAsItsCells) {
    auto sprite = VorGridOverlay::create(10, 10, 30, 20);
    ASSERT_NE(sprite, nullptr);
    sprite->x = 20;
    sprite->y = 10;
    state->add(sprite);
    step();
    auto frame = headless->render();
    // The stage shows the game at scale 2: cell (1, 0) of the grid is at stage (60..79, 20..39).
    EXPECT_EQ(frame->getPixel32(41, 21), kGridOverlayC1);
    EXPECT_EQ(frame->getPixel32(61, 21), kGridOverlayC2);
    EXPECT_EQ(frame->getPixel32(61, 41), kGridOverlayC1);
    // The frame is saved only when the variable names an output path; the checks above do not
    // depend on it.
    if (const char* out = std::getenv("VORUDA_RENDER_OUT")) testsupport::writePng(*frame, out);
}
