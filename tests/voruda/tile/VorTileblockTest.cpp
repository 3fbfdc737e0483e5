/*
 * Checks how a tile block paints itself with tiles picked at random from a sheet, and what becomes
 * of its bitmap, size and brush. The fixture seeds the global random generator before each test,
 * so the picks repeat from run to run. Tests pass loadTiles a four-colour strip from sheet() and
 * turn the painted bitmap back into tile indices with cells(), so they compare small integers
 * instead of pixels. That reading assumes 16 x 16 cells; the test of other tile sizes looks at the
 * tile sprite instead.
 */
#include "voruda/tile/VorTileblock.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "tests/support/CameraFixture.h"
#include "voruda/VorG.h"
#include "voruda/math/VorRandom.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::tile::VorTileblock;

namespace {

// Tile k of a sheet is one colour, TILE[k].
constexpr uint32_t TILE[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

class VorTileblockTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
        VorG::cameras->reset();
        VorG::random->set_initialSeed(4321);
    }
    void TearDown() override { testsupport::endCameraGame(); }

    // A row (or, tall, a column) of four 16 x 16 tiles.
    static Ref<BitmapData> sheet(bool tall = false) {
        auto bmp = make<BitmapData>(tall ? 16 : 64, tall ? 64 : 16, true, 0);
        for (int k = 0; k < 4; ++k)
            bmp->fillRect(tall ? platform::geom::Rectangle(0, 16 * k, 16, 16)
                               : platform::geom::Rectangle(16 * k, 0, 16, 16),
                          TILE[k]);
        return bmp;
    }
    // The tile index at each cell of a block of 16 x 16 cells, -1 where the cell is empty,
    // -2 where it is neither (a mixed or unknown cell).
    static std::vector<int> cells(const VorTileblock& block) {
        std::vector<int> result;
        auto pixels = block.get_pixels();
        for (int y = 0; y < pixels->get_height(); y += 16) {
            for (int x = 0; x < pixels->get_width(); x += 16) {
                uint32_t p = pixels->getPixel32(x, y);
                int index = p == 0 ? -1 : -2;
                for (int k = 0; k < 4; ++k)
                    if (p == TILE[k]) index = k;
                // Comparing the opposite corner catches a cell painted only in part or shared by
                // two colours: a red first pixel with a clear last one gives -2, not 0.
                if (pixels->getPixel32(x + 15, y + 15) != p) index = -2;
                result.push_back(index);
            }
        }
        return result;
    }
};

TEST_F(VorTileblockTest, ABlockIsATransparentImmovableSpriteOfItsOwn) {
    auto a = make<VorTileblock>(5, 6, 32, 16);
    auto b = make<VorTileblock>(0, 0, 32, 16);
    EXPECT_EQ(a->x, 5);
    EXPECT_EQ(a->get_width(), 32);
    EXPECT_FALSE(a->active);
    EXPECT_TRUE(a->immovable);
    EXPECT_FALSE(a->moves);
    EXPECT_NE(a->get_pixels(), b->get_pixels());
    EXPECT_EQ(a->get_pixels()->getPixel32(31, 15), 0u);
}

TEST_F(VorTileblockTest, BlocksGrowToWholeTiles) {
    struct Case {
        int width, height;
        int wantWidth, wantHeight;
        bool remade;
    };
    // 100 x 40 needs 7 columns and 3 rows of 16, so it becomes 112 x 48. 96 x 48 already fits and
    // keeps its bitmap; in 96 x 40 one short side is enough for a new one.
    const std::vector<Case> cases = {
        {100, 40, 112, 48, true}, {96, 48, 96, 48, false}, {96, 40, 96, 48, true}, {16, 16, 16, 16, false}};
    for (const Case& c : cases) {
        auto block = make<VorTileblock>(0, 0, c.width, c.height);
        auto before = block->get_pixels();
        // No tile has this colour: if it outlived the painting of a kept bitmap, cell 0 would read
        // -2 and fail the check on the tiles below.
        before->setPixel32(0, 0, 0xFF123456u);
        block->loadTiles(Value(sheet()));
        ASSERT_EQ(block->get_pixels()->get_width(), c.wantWidth) << c.width;
        EXPECT_EQ(block->get_pixels()->get_height(), c.wantHeight) << c.width;
        EXPECT_EQ(block->get_width(), c.wantWidth) << c.width;
        EXPECT_EQ(block->get_pixels() != before, c.remade) << c.width;
        auto tiles = cells(*block);
        EXPECT_EQ(int(tiles.size()), (c.wantWidth / 16) * (c.wantHeight / 16)) << c.width;
        for (int t : tiles) EXPECT_GE(t, 0) << c.width;  // empties 0: every cell gets a tile
        EXPECT_TRUE(block->dirty);
    }
}

TEST_F(VorTileblockTest, EmptiesLeaveCellsTransparentAsTheSeedDecides) {
    auto paint = [&](int empties) {
        VorG::random->resetInitialSeed();
        VorG::random->set_initialSeed(99);
        auto block = make<VorTileblock>(0, 0, 160, 160);
        block->loadTiles(Value(sheet()), 16, 16, empties);
        return cells(*block);
    };
    // Four empties weigh as much as the four tiles, so about 50 of the 100 cells stay clear; the
    // bounds 30 and 70 leave room for chance.
    auto half = paint(4);
    int empty = 0;
    std::set<int> used;
    for (int t : half) {
        EXPECT_NE(t, -2);
        if (t == -1) ++empty;
        else used.insert(t);
    }
    EXPECT_GT(empty, 30);
    EXPECT_LT(empty, 70);
    EXPECT_EQ(used.size(), 4u);
    EXPECT_EQ(paint(4), half);
    // Repainting an existing block clears it first.
    auto block = make<VorTileblock>(0, 0, 160, 160);
    block->loadTiles(Value(sheet()));
    // A million empties against four tiles make a new tile very unlikely, so the 100 tiles of the
    // first painting must be gone; without clearing they would still be counted.
    block->loadTiles(Value(sheet()), 0, 0, 1000000);
    int left = 0;
    for (int t : cells(*block)) left += t != -1;
    EXPECT_LT(left, 3);
}

TEST_F(VorTileblockTest, TileSizesCutFromTheSheet) {
    struct Case {
        bool tall;
        int32_t tileWidth, tileHeight;
        int wantWidth, wantHeight, wantFrames;
    };
    // Zero for both sizes gives a square of the sheet's shorter side, 16 either way up; a zero
    // height alone follows the width. So 8 cuts 64 x 16 into 8 columns by 2 rows, 16 frames, and
    // 32 x 8 cuts it into 2 by 2, 4 frames.
    const std::vector<Case> cases = {
        {false, 0, 0, 16, 16, 4}, {true, 0, 0, 16, 16, 4}, {false, 8, 0, 8, 8, 16}, {false, 32, 8, 32, 8, 4}};
    for (const Case& c : cases) {
        auto block = make<VorTileblock>(0, 0, 64, 64);
        block->loadTiles(Value(sheet(c.tall)), c.tileWidth, c.tileHeight);
        ASSERT_TRUE(block->tileSprite) << c.tileWidth;
        EXPECT_EQ(block->tileSprite->get_width(), c.wantWidth) << c.tall << " " << c.tileWidth;
        EXPECT_EQ(block->tileSprite->get_height(), c.wantHeight) << c.tall << " " << c.tileWidth;
        EXPECT_EQ(block->tileSprite->numFrames, c.wantFrames) << c.tall << " " << c.tileWidth;
    }
}

TEST_F(VorTileblockTest, WhatCannotBeLoadedChangesNothing) {
    auto block = make<VorTileblock>(0, 0, 40, 40);
    auto pixels = block->get_pixels();
    EXPECT_EQ(block->loadTiles(Value()), block.get());
    block->loadTiles(Value(std::string("no/such/asset.png")));
    block->loadTiles(Value(make<BitmapData>(0, 0, true, 0)));
    EXPECT_FALSE(block->tileSprite);
    EXPECT_EQ(block->get_pixels(), pixels);
    // 40 is no multiple of 16, so an unchanged width shows that growing to whole tiles waits until
    // a sheet has loaded.
    EXPECT_EQ(block->get_width(), 40);
    // No brush yet: setting a tile does nothing.
    block->setTile(0, 0, 1);
    EXPECT_EQ(pixels->getPixel32(0, 0), 0u);
}

TEST_F(VorTileblockTest, SetTileOverdrawsOneCell) {
    auto block = make<VorTileblock>(0, 0, 48, 32);
    block->loadTiles(Value(sheet()));
    auto before = cells(*block);
    block->dirty = false;
    // The painted tile is random, so the new one is chosen to differ from it, or the overdraw
    // could go unseen. Index 4 is row 1, column 1 in rows of three: 1 * 3 + 1.
    const int other = before[4] == 2 ? 3 : 2;
    block->setTile(1, 1, other);
    auto after = cells(*block);
    EXPECT_EQ(after[4], other);
    after[4] = before[4];
    EXPECT_EQ(after, before);
    EXPECT_TRUE(block->dirty);

    // Destroying drops the brush, and the setTile that follows must return without one.
    block->destroy();
    EXPECT_FALSE(block->tileSprite);
    block->setTile(0, 0, 0);
}

}  // namespace
