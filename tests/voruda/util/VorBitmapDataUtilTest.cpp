#include <gtest/gtest.h>

#include "platform/display/BitmapData.h"
#include "tests/support/BitmapFixture.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/util/VorBitmapDataUtil.h"

using platform::display::BitmapData;
using runtime::make;
using voruda::math::VorPoint;
using voruda::math::VorRect;
using voruda::util::VorBitmapDataUtil;

namespace {

uint32_t sheetPixel(int x, int y) { return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x7F; }

runtime::Ref<BitmapData> sheet(int w, int h) {
    auto bmp = make<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp->setPixel32(x, y, sheetPixel(x, y));
    return bmp;
}

TEST(VorBitmapDataUtilTest, AddSpacesAndBordersLaysOutCellsWithEdgeBorders) {
    auto source = sheet(64, 32);
    auto before = testsupport::pixelsOf(*source);
    auto out = VorBitmapDataUtil::addSpacesAndBorders(source, VorPoint::get(32, 32), VorPoint::get(2, 0),
                                                      VorPoint::get(1, 1));
    ASSERT_EQ(out->get_width(), 70);
    ASSERT_EQ(out->get_height(), 34);
    EXPECT_EQ(testsupport::pixelsOf(*source), before);
    struct Probe {
        int x, y;
        uint32_t expected;
    };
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
    ASSERT_EQ(out->get_width(), 7);
    ASSERT_EQ(out->get_height(), 3);
    EXPECT_EQ(out->getPixel32(0, 0), sheetPixel(4, 2));
    EXPECT_EQ(out->getPixel32(2, 1), sheetPixel(4, 3));
    EXPECT_EQ(out->getPixel32(6, 2), sheetPixel(6, 4));
    auto none = VorBitmapDataUtil::addSpacesAndBorders(sheet(4, 4), VorPoint::get(0, 4));
    EXPECT_EQ(none->get_width(), 0);
}

TEST(VorBitmapDataUtilTest, GenerateRotationsSheetSizes) {
    struct Case {
        int rotations;
        bool autoBuffer;
        int width, height;
    };
    const Case cases[] = {{16, false, 80, 80}, {16, true, 120, 120}, {8, false, 80, 40}, {10, false, 80, 60}};
    auto brush = make<BitmapData>(20, 10, true, 0xFFFF0000);
    for (const Case& c : cases) {
        auto out = VorBitmapDataUtil::generateRotations(brush, c.rotations, false, c.autoBuffer);
        EXPECT_EQ(out->get_width(), c.width) << c.rotations;
        EXPECT_EQ(out->get_height(), c.height) << c.rotations;
    }
    // 4 rotations: cell 1 holds the brush turned a quarter, tall in the middle of its cell.
    auto turned = VorBitmapDataUtil::generateRotations(brush, 4);
    EXPECT_EQ(turned->getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(turned->getPixel32(10, 1), 0u);
    EXPECT_EQ(turned->getPixel32(10, 18), 0u);
    EXPECT_EQ(turned->getPixel32(30, 18), 0xFFFF0000u);
    EXPECT_EQ(turned->getPixel32(22, 10), 0u);
}

TEST(VorBitmapDataUtilTest, ReplaceColorReportsWhatChanged) {
    auto bmp = testsupport::bitmapOf(3, 1, {0xFF112233, 0x7F112233, 0xFF112233});
    EXPECT_FALSE(VorBitmapDataUtil::replaceColor(bmp, 0xFF000000, 0xFFFFFFFF).has_value());
    auto changed = VorBitmapDataUtil::replaceColor(bmp, 0xFF112233, 0xFF00FF00);
    ASSERT_TRUE(changed.has_value());
    EXPECT_TRUE(changed->empty());
    EXPECT_EQ(testsupport::pixelsOf(*bmp), (std::vector<uint32_t>{0xFF00FF00, 0x7F112233, 0xFF00FF00}));
    auto positions = VorBitmapDataUtil::replaceColor(bmp, 0xFF00FF00, 0, true, VorRect::get(1, 0, 5, 1));
    ASSERT_EQ(positions->size(), 1u);
    EXPECT_EQ((*positions)[0]->x, 2);
    EXPECT_EQ(bmp->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_TRUE(VorBitmapDataUtil::replaceColor(bmp, 0x12345678, 0, true)->empty());
}

}  // namespace
