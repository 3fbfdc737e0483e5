/*
 * Checks how a tilemap replaces cell values by tiling indices, first for a whole map on loading
 * and then around a single changed cell. The basic index of a filled cell is 1 plus a bit for each
 * closed side: 1 up, 2 right, 4 down, 8 left, and the map's edge counts as closed. The map's log,
 * once recording, shows the order of the updates.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Ref.h"
#include "tests/support/GridTilemap.h"
#include "tests/support/TilemapFixture.h"
#include "voruda/tile/VorTilemapAutoTiling.h"

using runtime::make;
using testsupport::GridTilemap;
using voruda::tile::VorTilemapAutoTiling;
using Cells = std::vector<int32_t>;

namespace {

class VorTilemapAutoTilingTest : public testsupport::TilemapFixture {};

constexpr auto AUTO = VorTilemapAutoTiling::AUTO;
constexpr auto ALT = VorTilemapAutoTiling::ALT;

}  // namespace

TEST_F(VorTilemapAutoTilingTest, NamesAndTextForms) {
    const auto& info = voruda::tile::enumInfoOf(VorTilemapAutoTiling{});
    EXPECT_EQ(info.indexOf("OFF"), 0);
    EXPECT_EQ(info.indexOf("AUTO"), 1);
    EXPECT_EQ(info.indexOf("ALT"), 2);
    EXPECT_EQ(voruda::tile::toString(ALT), "VorTilemapAutoTiling.ALT");
    EXPECT_EQ(voruda::tile::toString(VorTilemapAutoTiling::OFF), "VorTilemapAutoTiling.OFF");
}

TEST_F(VorTilemapAutoTilingTest, RetilesLoadedMaps) {
    // In the run of three the left cell is 1 + 2 = 3, the middle 1 + 2 + 8 = 11 and the right 1 +
    // 8 = 9. ALT also looks at the corners of a cell closed on all four sides: an open bottom-left
    // gives the centre 2 instead of 16, and with the top-right open too it gets 5.
    const struct {
        const char* name;
        VorTilemapAutoTiling mode;
        int32_t width;
        Cells cells, expected;
    } cases[] = {
        {"1 x 1 closed by the edges", AUTO, 1, {1}, {16}},
        {"3 x 3 full", AUTO, 3, Cells(9, 1), Cells(9, 16)},
        {"single cell in the middle", AUTO, 3, {0, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"run of three in a 5 x 3 map", AUTO, 5, {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 3, 11, 9, 0, 0, 0, 0, 0, 0}},
        {"ALT, bottom-left open", ALT, 3, {1, 1, 1, 1, 1, 1, 0, 1, 1}, {16, 16, 16, 12, 2, 16, 0, 8, 16}},
        {"ALT, bottom-left and top-right open", ALT, 3, {1, 1, 0, 1, 1, 1, 0, 1, 1},
         {16, 14, 0, 12, 5, 15, 0, 8, 16}},
        {"ALT, no diagonal open", ALT, 3, Cells(9, 1), Cells(9, 16)},
        {"a negative cell is re-tiled, empty for the cell before it", AUTO, 3, {0, 0, 0, 1, -3, 0, 0, 0, 0},
         {0, 0, 0, 9, 9, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = make<GridTilemap>();
        map->loadMapFromArray(c.cells, c.width, static_cast<int32_t>(c.cells.size()) / c.width, {}, 0, 0, c.mode);
        EXPECT_EQ(*map->getData(), c.expected);
    }
}

TEST_F(VorTilemapAutoTilingTest, EmptyMapsAreLeftAlone) {
    auto map = make<GridTilemap>();
    map->loadMapFromArray({}, 0, 0, {}, 0, 0, AUTO);
    EXPECT_TRUE(map->getData()->empty());
    // The map has no cell 0, so this must return without reading one.
    map->autoTile(0);
    map->loadMapFromArray({}, 0, 5, {}, 0, 0, ALT);
    map->autoTile(3);
    EXPECT_EQ(map->totalTiles, 0);
}

TEST_F(VorTilemapAutoTilingTest, ChangingACellRetilesItsNeighbourhoodInRowOrder) {
    auto map = make<GridTilemap>();
    map->loadMapFromArray(Cells(16, 1), 4, 4, {}, 0, 0, AUTO);
    // Switched on after loading, so that the log holds only what the one changed cell sets off.
    map->recording = true;
    EXPECT_TRUE(map->setTileByIndex(5, 0));  // row 1, column 1
    // Every other cell of the neighbourhood, top-left first, loses the side facing the hole.
    EXPECT_EQ(*map->getData(), (Cells{16, 12, 16, 16, 14, 0, 8, 16, 16, 15, 16, 16, 16, 16, 16, 16}));
    EXPECT_EQ(map->log, (std::vector<std::string>{"setDirty", "updateTile 16", "updateTile 12", "updateTile 16",
                                                   "updateTile 14", "updateTile 0", "updateTile 8",
                                                   "updateTile 16", "updateTile 15", "updateTile 16"}));
    // A corner cell has four cells in its neighbourhood; a new value is replaced by its tiling.
    map->log.clear();
    // Cells 0, 1, 4 and 5 are updated, which with setDirty makes five entries. The edges close up
    // and left and the filled cells 1 and 4 close the rest, so the 9 becomes 1 + 15 = 16.
    EXPECT_TRUE(map->setTileByIndex(0, 9));
    EXPECT_EQ(map->getTileByIndex(0), 16);
    EXPECT_EQ(map->log.size(), 5u);
}
