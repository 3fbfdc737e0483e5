/*
 * Checks the embedded transition pictures pixel by pixel and their lookup by name. The three tile
 * sheets hold 17 frames of 32 x 32 side by side, growing from empty to a full cell: square and
 * diamond are compared with formulas, the circle with a count for each frame. The gradient is
 * checked along lines of equal x + y. The last test creates each picture through the class
 * registry instead of its C++ type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "assets/EmbeddedResources.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/transition/GraphicDiagonalGradient.h"
#include "voruda/addons/transition/GraphicTransTileCircle.h"
#include "voruda/addons/transition/GraphicTransTileDiamond.h"
#include "voruda/addons/transition/GraphicTransTileSquare.h"

namespace {

using platform::display::BitmapData;
using namespace voruda::addons::transition;

class TransitionImagesTest : public ::testing::Test {
protected:
    // The image classes draw on these resources, so they are registered before each test body
    // runs.
    void SetUp() override { assets::registerEmbeddedResources(); }

    // Every pixel of every frame is opaque white or fully transparent; inside says which.
    static void expectSheet(const runtime::Ref<BitmapData>& sheet, const std::function<bool(int, int, int)>& inside) {
        // A failed assertion here leaves only this helper; the calling test goes on with its next
        // sheet.
        ASSERT_EQ(sheet->get_width(), 544);
        ASSERT_EQ(sheet->get_height(), 32);
        // Mismatches are summed, so a bad sheet gives one failure and not up to 17408.
        int32_t wrong = 0;
        for (int k = 0; k < 17; ++k)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    wrong += sheet->getPixel32(k * 32 + x, y) != (inside(k, x, y) ? 0xFFFFFFFFu : 0u);
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(TransitionImagesTest, SquareAndDiamondFramesFollowTheirFormulas) {
    expectSheet(runtime::make<GraphicTransTileSquare>(0, 0), [](int k, int x, int y) {
        // The centre lies between pixels 15 and 16. Frame 1 therefore holds 2 x 2 pixels, and
        // frame 16 the whole cell, because the largest distance is 15.5.
        return std::abs(x - 15.5) < k && std::abs(y - 15.5) < k;
    });
    expectSheet(runtime::make<GraphicTransTileDiamond>(0, 0), [](int k, int x, int y) {
        // Frame 1 allows a sum of 1, which only the four middle pixels meet (0.5 + 0.5). Frame 16
        // allows 31, exactly the sum at a corner.
        return k >= 1 && std::abs(x - 15.5) + std::abs(y - 15.5) <= 2 * k - 1;
    });
}

TEST_F(TransitionImagesTest, CircleFramesGrowToTheWholeCell) {
    auto sheet = runtime::make<GraphicTransTileCircle>(0, 0);
    ASSERT_EQ(sheet->get_width(), 544);
    // Frame 7 holds 524: a disc centred on the cell has a multiple of 4.
    const int32_t counts[17] = {0, 4, 24, 68, 148, 256, 376, 524, 724, 812, 880, 932, 964, 1000, 1012, 1020, 1024};
    for (int k = 0; k < 17; ++k) {
        // The second counter catches half-transparent or tinted pixels, such as a smoothed edge,
        // which the count of white ones would miss.
        int32_t opaque = 0, other = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t p = sheet->getPixel32(k * 32 + x, y);
                opaque += p == 0xFFFFFFFFu;
                other += p != 0xFFFFFFFFu && p != 0u;
            }
        EXPECT_EQ(opaque, counts[k]) << "frame " << k;
        EXPECT_EQ(other, 0) << "frame " << k;
    }
}

TEST_F(TransitionImagesTest, DiagonalGradientDependsOnXPlusY) {
    auto ramp = runtime::make<GraphicDiagonalGradient>(0, 0);
    ASSERT_EQ(ramp->get_width(), 128);
    ASSERT_EQ(ramp->get_height(), 128);
    // Also checks that the pixel is opaque and grey, so one channel can stand for the colour.
    auto grey = [&](int x, int y) {
        const uint32_t p = ramp->getPixel32(x, y);
        EXPECT_EQ(p >> 24, 255u);
        EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
        EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
        return int32_t(p & 0xFF);
    };
    // White holds up to a sum of 84 and black starts at 170. The sum 127 is halfway between them
    // and gives 128.
    for (int x : {0, 42, 84}) EXPECT_EQ(grey(x, 84 - x), 255);
    EXPECT_EQ(grey(0, 0), 255);
    for (int x : {0, 63, 127}) EXPECT_EQ(grey(x, 127 - x), 128);
    for (int x : {43, 85, 127}) EXPECT_EQ(grey(x, 170 - x), 0);
    EXPECT_EQ(grey(127, 127), 0);
    // The sums 100 and 120 both lie on the slope, so the values must really fall.
    EXPECT_GT(grey(50, 50), grey(60, 60));
}

TEST_F(TransitionImagesTest, ImageClassesAreReachableByName) {
    // Empties the registry so that the classes found below come from this registration alone.
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    const struct {
        const char* name;
        const char* key;
        int32_t width;
    } cases[] = {
        {"GraphicTransTileSquare", "__ASSET__:bitmap_voruda_addons_transition_GraphicTransTileSquare", 544},
        {"GraphicTransTileDiamond", "__ASSET__:bitmap_voruda_addons_transition_GraphicTransTileDiamond", 544},
        {"GraphicTransTileCircle", "__ASSET__:bitmap_voruda_addons_transition_GraphicTransTileCircle", 544},
        {"GraphicDiagonalGradient", "__ASSET__:bitmap_voruda_addons_transition__TransitionFade_GraphicDiagonalGradient",
         128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The gradient is registered in the same package as the tiles, although its resource key
        // has a further part in its path.
        const auto* info = runtime::ClassRegistry::find(std::string("voruda.addons.transition.") + c.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(runtime::Reflect::getProperty(runtime::Value(info), "resourceName").asString(), c.key);
        // Both size arguments are 0, yet the bitmap has the width of its resource.
        auto bitmap = runtime::cast<BitmapData>(info->create({runtime::Value(0), runtime::Value(0)}));
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->get_width(), c.width);
    }
    // Leaves no registered classes behind for tests that run later in the same process.
    runtime::ClassRegistry::reset();
}

}  // namespace
