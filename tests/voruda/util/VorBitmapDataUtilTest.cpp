/*
 * Checks the bitmap helpers for sheet layout, rotation sheets, colour replacement, merging,
 * comparison and memory size. The layout and merge geometry tests draw on a sheet whose pixels
 * encode their own coordinates, so a probe of the result tells which source pixel landed there.
 * Merging also writes the clipped rectangle and point back into the caller's objects, so these are
 * checked along with the pixels. Comparison gives either a number or a difference bitmap, and the
 * tests pick the alternative they expect.
 */
#include <gtest/gtest.h>

#include <array>
#include <variant>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Reflect.h"
#include "tests/support/BitmapFixture.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/util/VorBitmapDataUtil.h"

using platform::display::BitmapData;
using platform::geom::Point;
using platform::geom::Rectangle;
using runtime::make;
using voruda::math::VorPoint;
using voruda::math::VorRect;
using voruda::util::VorBitmapDataUtil;

namespace {

// Puts x in red and y in green, so (32, 19) gives 0xFF20137F. Pixels stay distinct while both
// coordinates are below 256, and being opaque they never equal the transparent gaps.
uint32_t sheetPixel(int x, int y) { return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x7F; }

runtime::Ref<BitmapData> sheet(int w, int h) {
    auto bmp = make<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp->setPixel32(x, y, sheetPixel(x, y));
    return bmp;
}

TEST(VorBitmapDataUtilTest, AddSpacesAndBordersLaysOutCellsWithEdgeBorders) {
    auto source = sheet(64, 32);
    // The snapshot proves that the helper leaves its source alone.
    auto before = testsupport::pixelsOf(*source);
    auto out = VorBitmapDataUtil::addSpacesAndBorders(source, VorPoint::get(32, 32), VorPoint::get(2, 0),
                                                      VorPoint::get(1, 1));
    // Each 32-pixel frame gains a border pixel on both sides: 34 + 2 of spacing + 34 = 70 wide,
    // and 32 + 2 = 34 high.
    ASSERT_EQ(out->get_width(), 70);
    ASSERT_EQ(out->get_height(), 34);
    EXPECT_EQ(testsupport::pixelsOf(*source), before);
    struct Probe {
        int x, y;
        uint32_t expected;
    };
    // The first cell covers columns 0 to 33, the gap 34 and 35, and the second cell starts at 36.
    // Column 36 is thus a border that repeats source column 32, and a corner border pixel repeats
    // the frame's corner.
    const Probe probes[] = {
        {1, 1, sheetPixel(0, 0)},     {37, 1, sheetPixel(32, 0)},   {36, 20, sheetPixel(32, 19)},
        {34, 5, 0},                   {35, 5, 0},                   {0, 5, sheetPixel(0, 4)},
        {33, 5, sheetPixel(31, 4)},   {10, 0, sheetPixel(9, 0)},    {10, 33, sheetPixel(9, 31)},
        {0, 0, sheetPixel(0, 0)},     {69, 33, sheetPixel(63, 31)}, {68, 32, sheetPixel(63, 31)},
    };
    for (const Probe& p : probes) EXPECT_EQ(out->getPixel32(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(VorBitmapDataUtilTest, AddSpacesAndBordersOfARegionAndZeroFrameSize) {
    auto out = VorBitmapDataUtil::addSpacesAndBorders(sheet(8, 8), nullptr, nullptr, VorPoint::get(2, 0),
                                                      VorRect::get(4, 2, 3, 3));
    // With no frame size the whole 3 x 3 region is one frame; a border of 2 on the left and right
    // only gives 2 + 3 + 2 = 7 by 3.
    ASSERT_EQ(out->get_width(), 7);
    ASSERT_EQ(out->get_height(), 3);
    EXPECT_EQ(out->getPixel32(0, 0), sheetPixel(4, 2));
    EXPECT_EQ(out->getPixel32(2, 1), sheetPixel(4, 3));
    EXPECT_EQ(out->getPixel32(6, 2), sheetPixel(6, 4));
    auto none = VorBitmapDataUtil::addSpacesAndBorders(sheet(4, 4), VorPoint::get(0, 4));
    // A frame width of 0 yields an empty bitmap instead of an error.
    EXPECT_EQ(none->get_width(), 0);
}

TEST(VorBitmapDataUtilTest, GenerateRotationsSheetSizes) {
    struct Case {
        int rotations;
        bool autoBuffer;
        int width, height;
    };
    // Cells are square with the brush's longer side, 20, or 30 with the automatic buffer. Sixteen
    // rotations fill 4 x 4 cells, eight fill 4 x 2, and ten need 4 x 3 with two cells left over.
    const Case cases[] = {{16, false, 80, 80}, {16, true, 120, 120}, {8, false, 80, 40}, {10, false, 80, 60}};
    auto brush = make<BitmapData>(20, 10, true, 0xFFFF0000);
    for (const Case& c : cases) {
        auto out = VorBitmapDataUtil::generateRotations(brush, c.rotations, false, c.autoBuffer);
        EXPECT_EQ(out->get_width(), c.width) << c.rotations;
        EXPECT_EQ(out->get_height(), c.height) << c.rotations;
    }
    // 4 rotations: cell 1 holds the brush turned a quarter, tall in the middle of its cell.
    auto turned = VorBitmapDataUtil::generateRotations(brush, 4);
    // In cell 0 the 20 x 10 brush covers rows 5 to 14, so rows 1 and 18 are empty. Cell 1 starts
    // at column 20, and there the turned brush covers columns 25 to 34 over the full height.
    EXPECT_EQ(turned->getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(turned->getPixel32(10, 1), 0u);
    EXPECT_EQ(turned->getPixel32(10, 18), 0u);
    EXPECT_EQ(turned->getPixel32(30, 18), 0xFFFF0000u);
    EXPECT_EQ(turned->getPixel32(22, 10), 0u);
}

TEST(VorBitmapDataUtilTest, ReplaceColorReportsWhatChanged) {
    auto bmp = testsupport::bitmapOf(3, 1, {0xFF112233, 0x7F112233, 0xFF112233});
    // No match gives no value at all, whereas a change without requested positions gives an empty
    // list. When positions are requested, as in the last check, no match gives an empty list too.
    EXPECT_FALSE(VorBitmapDataUtil::replaceColor(bmp, 0xFF000000, 0xFFFFFFFF).has_value());
    auto changed = VorBitmapDataUtil::replaceColor(bmp, 0xFF112233, 0xFF00FF00);
    ASSERT_TRUE(changed.has_value());
    EXPECT_TRUE(changed->empty());
    // The match covers all 32 bits, so the middle pixel with alpha 0x7F stays.
    EXPECT_EQ(testsupport::pixelsOf(*bmp), (std::vector<uint32_t>{0xFF00FF00, 0x7F112233, 0xFF00FF00}));
    // The region runs past the 3-pixel width and is cut there. Pixel 0 matches but lies outside
    // it, and the position found is relative to the bitmap, not to the region.
    auto positions = VorBitmapDataUtil::replaceColor(bmp, 0xFF00FF00, 0, true, VorRect::get(1, 0, 5, 1));
    ASSERT_EQ(positions->size(), 1u);
    EXPECT_EQ((*positions)[0]->x, 2);
    EXPECT_EQ(bmp->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_TRUE(VorBitmapDataUtil::replaceColor(bmp, 0x12345678, 0, true)->empty());
}

// The source's pixel (x, y) is 0xFF, x, y, 0x7F (sheetPixel); the destination starts as FILL.
constexpr uint32_t FILL = 0x80A0C0E0u;

TEST(VorBitmapDataUtilTest, MergeClipsAtEveryEdgeAndAdjustsTheCallersValues) {
    struct Case {
        const char* name;
        Rectangle rect;
        Point point;
        Rectangle wantRect;
        Point wantPoint;
        // Destination pixels expected to hold source pixels, as (dest x, dest y, source x, source y).
        std::vector<std::array<int, 4>> copied;
        int changed;  // destination pixels that differ from FILL afterwards
    };
    // In the first case five columns lie left of the source, so the rectangle shrinks to width 3
    // and the point moves to x = 5; the destination is 6 wide, so one pixel lands. Cuts at the
    // source's edges and at the destination's left and top are written back, but an overrun at its
    // right or bottom is not: there 8 x 8 stays although 2 x 3 pixels are written. If nothing
    // overlaps, both values stay as given. Fractions are rounded for the copy only, 2.5 to 3, and
    // are not written back.
    const std::vector<Case> cases = {
        {"source left", {-5, 0, 8, 1}, {0, 0}, {0, 0, 3, 1}, {5, 0}, {{5, 0, 0, 0}}, 1},
        {"source top", {0, -3, 2, 5}, {1, 1}, {0, 0, 2, 2}, {1, 4}, {{1, 4, 0, 0}, {2, 5, 1, 1}}, 4},
        {"source right and bottom", {6, 6, 5, 5}, {0, 0}, {6, 6, 2, 2}, {0, 0}, {{0, 0, 6, 6}, {1, 1, 7, 7}}, 4},
        {"destination left and top", {0, 0, 4, 4}, {-2, -1}, {2, 1, 2, 3}, {0, 0}, {{0, 0, 2, 1}, {1, 2, 3, 3}}, 6},
        {"destination right and bottom", {0, 0, 8, 8}, {4, 3}, {0, 0, 8, 8}, {4, 3}, {{4, 3, 0, 0}, {5, 5, 1, 2}}, 6},
        {"outside the destination", {0, 0, 2, 2}, {6, 0}, {0, 0, 2, 2}, {6, 0}, {}, 0},
        {"left of the source", {-3, 0, 3, 2}, {0, 0}, {-3, 0, 3, 2}, {0, 0}, {}, 0},
        {"rounded to whole pixels", {0.4, 0, 1.6, 1}, {2.5, 0}, {0.4, 0, 1.6, 1}, {2.5, 0}, {{3, 0, 0, 0}, {4, 0, 1, 0}}, 2},
    };
    auto source = sheet(8, 8);
    for (const Case& c : cases) {
        auto dest = make<BitmapData>(6, 6, true, FILL);
        Rectangle rect = c.rect;
        Point point = c.point;
        // Full weights of 256 replace the destination pixel outright, so only the geometry is
        // under test.
        VorBitmapDataUtil::merge(source, rect, dest, point, 256, 256, 256, 256);
        EXPECT_EQ(rect, c.wantRect) << c.name;
        EXPECT_EQ(point.x, c.wantPoint.x) << c.name;
        EXPECT_EQ(point.y, c.wantPoint.y) << c.name;
        for (const auto& [dx, dy, sx, sy] : c.copied)
            EXPECT_EQ(dest->getPixel32(dx, dy), sheetPixel(sx, sy)) << c.name << " at " << dx << "," << dy;
        // The probes name some of the copied pixels; the count also catches writes anywhere else.
        int changed = 0;
        for (uint32_t p : testsupport::pixelsOf(*dest)) changed += p != FILL;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

TEST(VorBitmapDataUtilTest, MergeMultipliersWeighEachChannel) {
    struct Case {
        int32_t red, green, blue, alpha;
        uint32_t expected;
    };
    // Source 0xFF204060 over FILL 0x80A0C0E0.
    const std::vector<Case> cases = {
        {256, 256, 256, 256, 0xFF204060u},
        {0, 0, 0, 0, FILL},
        {128, 128, 128, 128, 0xBF6080A0u},
        {256, 0, 128, 0, 0x8020C0A0u},
        // Weights beyond 0..256 give channels that are clamped.
        {512, -256, 0, 0, 0x8000FFE0u},
    };
    auto source = make<BitmapData>(2, 2, true, 0xFF204060u);
    for (const Case& c : cases) {
        auto dest = make<BitmapData>(2, 2, true, FILL);
        Rectangle rect(0, 0, 2, 2);
        Point point(0, 0);
        // A weight is the source's share in 256ths, and the destination gets the rest: at 128, red
        // 0x20 over 0xA0 gives 0x60, and alpha 255 over 128 gives 191.5, cut to 191. A weight of
        // 512 makes red 64 - 160 = -96, which is held at 0.
        VorBitmapDataUtil::merge(source, rect, dest, point, c.red, c.green, c.blue, c.alpha);
        EXPECT_EQ(dest->getPixel32(1, 1), c.expected) << c.red << " " << c.green << " " << c.blue << " " << c.alpha;
    }
    EXPECT_EQ(VorBitmapDataUtil::mergeColorComponent(255, 0, 128), 127);
    // (200 * 300 + 100 * (256 - 300)) / 256 = 217.19, cut to 217.
    EXPECT_EQ(VorBitmapDataUtil::mergeColorComponent(200, 100, 300), 217);
}

TEST(VorBitmapDataUtilTest, CompareGivesCodesOrADifferenceBitmap) {
    auto a = make<BitmapData>(10, 10, true, 0xFF102030u);
    EXPECT_EQ(std::get<int32_t>(VorBitmapDataUtil::compare(a, a)), 0);
    EXPECT_EQ(std::get<int32_t>(VorBitmapDataUtil::compare(a, make<BitmapData>(10, 12, true, 0))), -4);
    // Width and height both differ here, and the width's code wins.
    EXPECT_EQ(std::get<int32_t>(VorBitmapDataUtil::compare(a, make<BitmapData>(12, 12, true, 0))), -3);
    EXPECT_EQ(std::get<int32_t>(VorBitmapDataUtil::compare(a, a->clone())), 0);

    auto b = a->clone();
    b->setPixel32(2, 3, 0xFF203040u);  // each colour channel 16 higher
    a->setPixel32(5, 5, 0x80FFFFFFu);
    b->setPixel32(5, 5, 0x40FFFFFFu);  // only alpha differs
    auto result = VorBitmapDataUtil::compare(a, b);
    // The variant must hold a bitmap before the next line takes it out, or std::get would throw.
    ASSERT_TRUE(std::holds_alternative<VorBitmapDataUtil::BitmapRef>(result));
    auto diff = std::get<VorBitmapDataUtil::BitmapRef>(result);
    // Channels are subtracted first minus second and wrap at 8 bits: 0x10 - 0x20 gives 0xF0, with
    // alpha set to opaque.
    EXPECT_EQ(diff->getPixel32(2, 3), 0xFFF0F0F0u);
    // If only alpha differs, the pixel is white with the alpha difference, 0x80 - 0x40. Equal
    // pixels are 0, which makes the count below work.
    EXPECT_EQ(diff->getPixel32(5, 5), 0x40FFFFFFu);
    int differing = 0;
    for (uint32_t p : testsupport::pixelsOf(*diff)) differing += p != 0;
    EXPECT_EQ(differing, 2);

    // By name the result is the number or the bitmap itself.
    auto info = runtime::Value(&VorBitmapDataUtil::staticClassInfo());
    EXPECT_EQ(runtime::Reflect::callMethod(info, "compare", {runtime::Value(a), runtime::Value(a)}).asInt(), 0);
    EXPECT_EQ(runtime::Reflect::callMethod(info, "compare", {runtime::Value(a), runtime::Value(b)}).as<BitmapData>()
                  ->getPixel32(2, 3),
              0xFFF0F0F0u);
}

TEST(VorBitmapDataUtilTest, DifferencesAndMemorySize) {
    // The difference wraps modulo 256, so the order matters: 3 - 5 gives 254, while 5 - 3 gives 2.
    const std::vector<std::array<int32_t, 3>> diffs = {{3, 5, 254}, {5, 3, 2}, {0, 255, 1}, {7, 7, 0}};
    for (const auto& [first, second, expected] : diffs)
        EXPECT_EQ(VorBitmapDataUtil::getDiff(first, second), expected) << first << " " << second;
    // Four bytes for each pixel: 10 * 12 * 4 = 480.
    EXPECT_EQ(VorBitmapDataUtil::getMemorySize(make<BitmapData>(10, 12, true, 0)), 480.0);
    EXPECT_EQ(VorBitmapDataUtil::getMemorySize(make<BitmapData>(0, 0, true, 0)), 0.0);
}

}  // namespace
