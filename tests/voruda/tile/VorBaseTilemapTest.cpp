/*
 * Exercises VorBaseTilemap through GridTilemap, which supplies the steps the base class leaves
 * open and can log the calls it gets. Map text, flat or nested arrays and images all end up as one
 * row-by-row grid of tile indices, which the tests read back through gridOf. Loads that must fail
 * run through errorOf, and a Snapshot taken beforehand shows that the earlier map survived. Later
 * tests work on a loaded map: cell access, tile properties, callbacks, and overlaps with objects,
 * groups and points. Tests that touch global state, such as the asset library or the current
 * camera, put it back themselves before they end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/CameraFixture.h"
#include "tests/support/Cost.h"
#include "tests/support/GridTilemap.h"
#include "tests/support/TilemapFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/group/VorTypedSpriteGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/tile/VorBaseTilemap.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using testsupport::GridTilemap;
using voruda::VorObject;
using voruda::math::VorPoint;
using voruda::tile::VorBaseTilemap;
using voruda::tile::VorTilemapAutoTiling;
using Cells = std::vector<int32_t>;

namespace {

// The base provides mapOf, which builds a map from rows of text. The tests that use it rely on '#'
// being a colliding tile 1 and on cells of 10 by 10 pixels.
class VorBaseTilemapTest : public testsupport::TilemapFixture {};

// The error text a call throws, or "" when it throws nothing.
template <class F>
std::string errorOf(F&& call) {
    // Only runtime::Exception becomes text; another exception type passes through and fails the
    // test. An exception with empty text would look the same as no exception, so callers that
    // expect a failure compare against "" or the exact message.
    try {
        call();
    } catch (const runtime::Exception& e) {
        return e.text();
    }
    return "";
}

// Returns a copy, so later writes to the map do not reach it. A missing grid reads as an empty
// one; tests that care about the difference look at _data directly.
Cells gridOf(const VorBaseTilemap& map) { return map._data ? *map._data : Cells{}; }

// A 2 × 2 map whose grid, sizes and tile objects a refused load must leave as they are.
struct Snapshot {
    Cells grid;
    int32_t width, height, total;
    std::vector<Ref<VorObject>> tiles;
    // Must be built before the load under test. The cells are copied rather than shared, so a load
    // that wrote into the grid in place would still show up as a difference.
    explicit Snapshot(const VorBaseTilemap& m)
        : grid(gridOf(m)), width(m.widthInTiles), height(m.heightInTiles), total(m.totalTiles),
          tiles(m._tileObjects) {}
    void expectSame(const VorBaseTilemap& m) const {
        EXPECT_EQ(gridOf(m), grid);
        EXPECT_EQ(m.widthInTiles, width);
        EXPECT_EQ(m.heightInTiles, height);
        EXPECT_EQ(m.totalTiles, total);
        EXPECT_EQ(m._tileObjects, tiles);
    }
};

// Knows a single id and ignores the asset type asked for, so a map loader that is handed this id
// gets a 2 by 2 text while other strings are not found.
class TextLibrary : public platform::assets::AssetLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType>) override {
        return id == "maps/level.csv";
    }
    std::optional<std::string> getText(const std::string& id) override {
        if (id == "maps/level.csv") return std::string("7,8\n9,1\n");
        return std::nullopt;
    }
};

}  // namespace

// Before a load the grid is null, not an empty list.
TEST_F(VorBaseTilemapTest, NewTilemapIsAnEmptyImmovableTilemapKind) {
    auto map = make<GridTilemap>();
    EXPECT_EQ(map->vorudaType, 3);
    EXPECT_TRUE(map->immovable);
    EXPECT_FALSE(map->moves);
    EXPECT_EQ(map->auto_, VorTilemapAutoTiling::OFF);
    EXPECT_FALSE(map->_data);
    EXPECT_EQ(map->widthInTiles, 0);
}

// The base class can be created on its own, but each step a concrete map must supply throws an
// error that starts with its own name. The table pairs the name with the call, so a message copied
// from another member fails here.
TEST_F(VorBaseTilemapTest, AbstractMembersFailWithTheirNames) {
    auto base = make<VorBaseTilemap>();
    auto p = VorPoint::get();
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"updateTile", [&] { base->updateTile(1); }},
        {"cacheGraphics", [&] { base->cacheGraphics(0, 0, {}); }},
        {"initTileObjects", [&] { base->initTileObjects(); }},
        {"updateMap", [&] { base->updateMap(); }},
        {"computeDimensions", [&] { base->computeDimensions(); }},
        {"getTileIndexByCoords", [&] { base->getTileIndexByCoords(p); }},
        {"getTileCoordsByIndex", [&] { base->getTileCoordsByIndex(0); }},
        {"ray", [&] { base->ray(p, p); }},
        {"overlapsWithCallback", [&] { base->overlapsWithCallback(make<VorObject>()); }},
        {"setDirty", [&] { base->setDirty(); }},
    };
    // The loop needs the call wrapped in errorOf, because a throw outside it would stop the test
    // at the first entry.
    for (const auto& [name, call] : cases) EXPECT_EQ(errorOf(call), std::string(name) + " must be implemented");
    // A load reaches the first concrete step.
    EXPECT_EQ(errorOf([&] { base->loadMapFromCSV("1", {}); }), "cacheGraphics must be implemented");
}

// The first row sets the width: in "1,2,3\n4,5,6,7" the 7 is dropped. A run of line breaks counts
// as one, so "1\r\r2\n\n3" has three rows. A cell is read as far as it forms an integer, which
// makes "12ab" 12 and "7.9" 7, and a negative cell is stored as 0.
TEST_F(VorBaseTilemapTest, ReadsMapText) {
    const struct {
        const char* name;
        std::string text;
        int32_t width, height;
        Cells cells;
    } cases[] = {
        {"rows with breaks, last empty line dropped", "1,2,3\n4,5,6\n", 3, 2, {1, 2, 3, 4, 5, 6}},
        {"spaces around cells", "1, 2 ,3", 3, 1, {1, 2, 3}},
        {"one trailing comma", "1,2,3,", 3, 1, {1, 2, 3}},
        {"blanks around a CR LF", "1,2 \t\r\n  3,4", 2, 2, {1, 2, 3, 4}},
        {"CR alone and empty lines", "1\r\r2\n\n3", 1, 3, {1, 2, 3}},
        {"long row truncated", "1,2,3\n4,5,6,7", 3, 2, {1, 2, 3, 4, 5, 6}},
        {"hexadecimal and negatives", "0x1f,-4,0X0A", 3, 1, {31, 0, 10}},
        {"rest of a cell ignored", "12ab,7.9", 2, 1, {12, 7}},
        {"byte-order mark", "\xEF\xBB\xBF" "5,6", 2, 1, {5, 6}},
        {"no text", "", 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = make<GridTilemap>();
        map->loadMapFromCSV(c.text, {});
        EXPECT_EQ(map->widthInTiles, c.width);
        EXPECT_EQ(map->heightInTiles, c.height);
        // The total has to equal the number of cells stored, which for the empty text is 0 with
        // both sizes 0.
        EXPECT_EQ(map->totalTiles, static_cast<int32_t>(c.cells.size()));
        EXPECT_EQ(gridOf(*map), c.cells);
    }
}

// Long runs of blanks, and a wide first row over many short ones, cost what their length does.
TEST_F(VorBaseTilemapTest, MapTextCostsItsLength) {
    // Blanks sit both before a cell and at the end of the text. A reader that started over at each
    // blank of the run would need about 500 billion steps for a million of them, far beyond the
    // one-second bound.
    const std::string blanks(1000000, ' ');
    auto map = make<GridTilemap>();
    const auto spaced = testsupport::Cost::of([&] { map->loadMapFromCSV("1," + blanks + "2\n3,4" + blanks, {}); });
    EXPECT_LT(spaced.seconds, 1.0);
    EXPECT_EQ(gridOf(*map), (Cells{1, 2, 3, 4}));

    // The first row has 20,001 cells and 100,000 rows of one cell follow. Filling that out would
    // take about 2 billion cells, a count that still fits in 32 bits, so an overflow check alone
    // would not stop it. The text itself is only about 240,000 bytes.
    std::string wide = "0";
    for (int i = 0; i < 20000; ++i) wide += ",0";
    for (int i = 0; i < 100000; ++i) wide += "\n0";
    std::string error;
    const auto refused = testsupport::Cost::of([&] { error = errorOf([&] { map->loadMapFromCSV(wide, {}); }); });
    // The missing second cell of row 1 is reported as "null", and the load stops there instead of
    // making room for the full grid first.
    EXPECT_EQ(error, "String in row 1, column 1 is not a valid integer: \"null\"");
    EXPECT_TRUE(refused.refusesCheaply(wide.size()));
}

// The string passed to the loader is an asset id here, not map text, and the library's text is
// parsed in its place.
TEST_F(VorBaseTilemapTest, MapTextFromAnAsset) {
    platform::assets::Assets::initialize([] { return make<TextLibrary>(); });
    auto map = make<GridTilemap>();
    map->loadMapFromCSV("maps/level.csv", {});
    // The library goes away before the grid is read, so the cells must already belong to the map,
    // and later tests do not find this library still installed.
    platform::assets::Assets::reset();
    EXPECT_EQ(gridOf(*map), (Cells{7, 8, 9, 1}));
    EXPECT_EQ(map->widthInTiles, 2);
}

// Rows and columns in the messages count from 0, and empty lines are not counted: in "1\n\n\nx"
// the x is in row 1. The value 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits.
// Likewise 65536 x 65536 is 2^32, which wraps to 0 and would then match the length of the empty
// array.
TEST_F(VorBaseTilemapTest, RefusedLoadsLeaveThePreviousMapWhole) {
    auto pixel = make<BitmapData>(1, 1, true, 0xFF000000u);
    const struct {
        const char* name;
        std::function<void(GridTilemap&)> load;
        std::string error;  // exact text, or "" for any error
    } cases[] = {
        {"short row", [](GridTilemap& m) { m.loadMapFromCSV("1,2,3\n4,5", {}); },
         "String in row 1, column 2 is not a valid integer: \"null\""},
        {"unreadable cell", [](GridTilemap& m) { m.loadMapFromCSV("1,a", {}); },
         "String in row 0, column 1 is not a valid integer: \"a\""},
        {"row counted after empty lines", [](GridTilemap& m) { m.loadMapFromCSV("1\n\n\nx", {}); },
         "String in row 1, column 0 is not a valid integer: \"x\""},
        {"cell past 32 bits", [](GridTilemap& m) { m.loadMapFromCSV("4294967297", {}); },
         "String in row 0, column 0 is not a valid integer: \"4294967297\""},
        {"array shorter than its sizes", [](GridTilemap& m) { m.loadMapFromArray({1, 2, 3}, 2, 2, {}); },
         "Map array of length 3 does not hold 2 x 2 cells"},
        {"negative width", [](GridTilemap& m) { m.loadMapFromArray({}, -1, 0, {}); },
         "Map array of length 0 does not hold -1 x 0 cells"},
        {"sizes whose product wraps", [](GridTilemap& m) { m.loadMapFromArray({}, 65536, 65536, {}); }, ""},
        {"no rows", [](GridTilemap& m) { m.loadMapFrom2DArray({}, {}); }, "Map array holds no rows"},
        {"uneven rows", [](GridTilemap& m) { m.loadMapFrom2DArray({{1, 2}, {3}}, {}); },
         "Map row 1 has 1 cells where the first row has 2"},
        {"graphic without bitmap", [](GridTilemap& m) { m.loadMapFromGraphic(Value(), false, 1, std::nullopt, {}); },
         ""},
        {"scale past the bitmap limits",
         [&](GridTilemap& m) { m.loadMapFromGraphic(Value(pixel), false, 20000, std::nullopt, {}); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = make<GridTilemap>();
        // Each case starts from a fresh map with a valid grid, so damage done by one refused load
        // cannot hide or cause a failure in the next.
        map->loadMapFromArray({0, 1, 2, 0}, 2, 2, {}, 10, 10);
        Snapshot before(*map);
        std::string error = errorOf([&] { c.load(*map); });
        // Covers the cases whose table text is empty: they must fail, but their wording is left
        // open.
        EXPECT_NE(error, "");
        if (!c.error.empty()) {
            EXPECT_EQ(error, c.error);
        }
        // Has to come before the setTile below, which changes the last cell from 0 to 3 and would
        // make the comparison fail.
        before.expectSame(*map);
        EXPECT_TRUE(map->setTile(1, 1, 3));  // still usable
    }
}

// The source array is changed after the load, and cell (0, 0) must still hold the old 1. Cells are
// addressed as y * width + x, so (2, 1) in a map 3 wide is entry 5, the value 6.
TEST_F(VorBaseTilemapTest, ArraysAreCopiedAndJoined) {
    Cells flat{1, 2, 3, 4, 5, 6};
    auto map = make<GridTilemap>();
    map->loadMapFromArray(flat, 3, 2, {});
    flat[0] = 9;
    EXPECT_EQ(map->getTile(0, 0), 1);
    EXPECT_EQ(map->getTile(2, 1), 6);

    // The nested rows are laid end to end, the row length becomes the width, and the new sizes
    // replace those of the first load.
    map->loadMapFrom2DArray({{7, 8}, {9, 10}, {11, 12}}, {});
    EXPECT_EQ(map->widthInTiles, 2);
    EXPECT_EQ(map->heightInTiles, 3);
    EXPECT_EQ(gridOf(*map), (Cells{7, 8, 9, 10, 11, 12}));
}

// Without a colour map, black gives 1 and other colours 0, and inverting swaps the two. With a
// colour map a pixel gets the position of its colour in the list: alpha is ignored, so 0x80FF0000
// matches 0x7FFF0000 at position 1. White is position 0 and black, which is not listed, also gives
// 0. Scale 2 turns each pixel into a block of 2 by 2 cells, so 3 x 1 pixels become 6 x 2 cells.
TEST_F(VorBaseTilemapTest, ReadsImages) {
    const uint32_t K = 0xFF000000u, W = 0xFFFFFFFFu, R = 0x80FF0000u;
    auto image = testsupport::bitmapOf(3, 1, {K, W, R});
    const struct {
        const char* name;
        bool invert;
        int32_t scale;
        std::optional<Cells> colors;
        int32_t width;
        Cells cells;
    } cases[] = {
        {"black is 1", false, 1, std::nullopt, 3, {1, 0, 0}},
        {"inverted", true, 1, std::nullopt, 3, {0, 1, 1}},
        {"colour map by RGB, unknown 0", false, 1, Cells{static_cast<int32_t>(0x00FFFFFF), 0x7FFF0000}, 3,
         {0, 0, 1}},
        {"scale 2", false, 2, std::nullopt, 6, {1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loader gets a copy, so that a change it made to its argument would show against the
        // untouched table entry.
        std::optional<Cells> colors = c.colors;
        auto map = make<GridTilemap>();
        map->loadMapFromGraphic(Value(image), c.invert, c.scale, colors, {});
        EXPECT_EQ(map->widthInTiles, c.width);
        EXPECT_EQ(gridOf(*map), c.cells);
        EXPECT_EQ(colors, c.colors);  // the caller's colour map is kept
    }
}

// The log proves the order of the steps the concrete map supplies. The final cell values prove the
// order of the index passes, which are not logged.
TEST_F(VorBaseTilemapTest, LoadRunsItsStepsInOrderAndStoresTheIndices) {
    auto map = make<GridTilemap>();
    map->recording = true;
    // Auto-tiling turns both cells into 16, the remap turns 16 into 3 (and 1 or 2 into 4), and
    // the random pass turns 3 into 8: only that order gives 8.
    Cells remap(17, 0);
    // The table needs 17 entries for index 16 to be covered, since an index past the end of the
    // remap is left alone.
    remap[1] = remap[2] = 4;
    remap[16] = 3;
    // A source that returns 0.0 picks the first choice of a list, here the only one, 8.
    map->setCustomTileMappings(remap, Cells{3}, std::vector<Cells>{{8}}, [] { return 0.0; });
    map->loadMapFromArray({1, 2}, 2, 1, {}, 8, 8, VorTilemapAutoTiling::AUTO, 7, 3, 4);
    EXPECT_EQ(map->log, (std::vector<std::string>{"cacheGraphics", "initTileObjects", "computeDimensions",
                                                   "updateMap"}));
    EXPECT_EQ(gridOf(*map), (Cells{8, 8}));
    EXPECT_EQ(map->auto_, VorTilemapAutoTiling::AUTO);
    // With auto-tiling on, the 7, 3 and 4 passed to the load are set aside and all three indices
    // become 1.
    EXPECT_EQ(map->_startingIndex, 1);
    EXPECT_EQ(map->_drawIndex, 1);
    EXPECT_EQ(map->_collideIndex, 1);
    // Two cells of 8 pixels each.
    EXPECT_EQ(map->width, 16);

    // The mappings set before the first load still apply. With auto-tiling off, 1 and 2 are
    // remapped straight to 4, which the random pass, looking for 3, leaves alone. The starting
    // index -3 is raised to 0, while the draw and collide indices are kept as passed.
    map->loadMapFromArray({1, 2}, 2, 1, {}, 8, 8, std::nullopt, -3, 3, 4);
    EXPECT_EQ(gridOf(*map), (Cells{4, 4}));
    EXPECT_EQ(map->auto_, VorTilemapAutoTiling::OFF);
    EXPECT_EQ(map->_startingIndex, 0);
    EXPECT_EQ(map->_drawIndex, 3);
    EXPECT_EQ(map->_collideIndex, 4);
}

TEST_F(VorBaseTilemapTest, RemapAndRandomTables) {
    auto map = make<GridTilemap>();
    // Remap of length 3: 0, 1 and 2 change, 3 and more stay.
    map->setCustomTileMappings(Cells{4, 5, 6});
    map->loadMapFromArray({0, 1, 2, 3, 9}, 5, 1, {});
    EXPECT_EQ(gridOf(*map), (Cells{4, 5, 6, 3, 9}));

    // Each matching position draws again, the last one wins; draws index the choices.
    std::vector<double> draws;
    double next = 0;
    auto source = [&] {
        draws.push_back(next);
        return next;
    };
    // Passing nullopt drops the remap set above; otherwise the 0 in the next map would become 4.
    map->setCustomTileMappings(std::nullopt, Cells{5, 5, 2}, std::vector<Cells>{{7}, {8}, {1, 2, 3}}, source);
    next = 0.7;
    map->loadMapFromArray({5, 2, 0}, 3, 1, {});
    // With a draw of 0.7, cell 5 matches the first two positions: it gets 7, then 8. The second
    // match works only because the comparison uses the cell's value from before the pass. Cell 2
    // has three choices, and 0.7 * 3 = 2.1 selects entry 2, the value 3. Cell 0 matches nothing.
    EXPECT_EQ(gridOf(*map), (Cells{8, 3, 0}));
    // Two draws for cell 5, one for cell 2 and none for cell 0. Stopping at the first match would
    // give 2.
    EXPECT_EQ(draws.size(), 3u);

    // Without a source the engine's generator draws.
    map->setCustomTileMappings(std::nullopt, Cells{1}, std::vector<Cells>{{4, 5}});
    voruda::VorG::random->set_initialSeed(42);  // seeded: the same cells every run
    map->loadMapFromArray(Cells(50, 1), 50, 1, {});
    for (int32_t v : gridOf(*map)) EXPECT_TRUE(v == 4 || v == 5);
}

// The choices are refused when they are absent, empty, or fewer than the indices to randomize.
// Each refused call also brings a new remap, so storing that before checking the choices would be
// noticed.
TEST_F(VorBaseTilemapTest, CustomMappingsAreCheckedBeforeTheyAreStored) {
    const std::string message =
        "You must provide valid 'randomChoices' if you wish to randomize tilemap indicies, please read "
        "documentation of 'setCustomTileMappings' function.";
    auto map = make<GridTilemap>();
    map->setCustomTileMappings(Cells{3, 3});
    EXPECT_EQ(errorOf([&] { map->setCustomTileMappings(Cells{9}, Cells{1}); }), message);
    EXPECT_EQ(errorOf([&] { map->setCustomTileMappings(Cells{9}, Cells{1}, std::vector<Cells>{}); }), message);
    EXPECT_EQ(errorOf([&] { map->setCustomTileMappings(Cells{9}, Cells{1, 2}, std::vector<Cells>{{4}}); }), message);
    EXPECT_EQ(map->customTileRemap, Cells({3, 3}));
    EXPECT_FALSE(map->_randomIndices);
    // The kept remap {3, 3} turns 1 into 3 and does not reach 2. Had {9} been stored, only index 0
    // would be covered and the 1 would stay.
    map->loadMapFromArray({1, 2}, 2, 1, {});
    EXPECT_EQ(gridOf(*map), (Cells{3, 2}));
}

// Both coordinates are checked, not just the resulting entry: (3, 0) would otherwise compute to
// entry 3, which is the existing cell (0, 1).
TEST_F(VorBaseTilemapTest, CellsInsideAndOutside) {
    auto map = make<GridTilemap>();
    map->loadMapFromArray({0, 1, 2, 3, 4, 5}, 3, 2, {});
    map->recording = true;
    const struct {
        int32_t x, y;
        bool result;
    } tiles[] = {{2, 1, true}, {3, 0, false}, {0, 2, false}, {-1, 0, false}, {0, -1, false}};
    for (const auto& t : tiles) EXPECT_EQ(map->setTile(t.x, t.y, 9), t.result) << t.x << "," << t.y;
    // One write out of five succeeded, so there is one pair of calls. updateTile receives the tile
    // index written, 9, not the cell's position, 5.
    EXPECT_EQ(map->log, (std::vector<std::string>{"setDirty", "updateTile 9"}));
    EXPECT_FALSE(map->setTileByIndex(6, 1));
    EXPECT_FALSE(map->setTileByIndex(-1, 1));
    // The last argument turns off the graphics update: the cell changes but the log stays at two
    // entries.
    EXPECT_TRUE(map->setTileByIndex(0, 7, false));
    EXPECT_EQ(map->log.size(), 2u);
    EXPECT_EQ(gridOf(*map), (Cells{7, 1, 2, 3, 4, 9}));
    EXPECT_EQ(map->getTile(-1, 0), 0);
    EXPECT_EQ(map->getTileByIndex(99), 0);

    // A tile index without a tile object collides nowhere.
    EXPECT_EQ(map->getTileCollisions(99), VorObject::NONE);
    EXPECT_EQ(map->getTileCollisions(-1), VorObject::NONE);
    // Gives positions in the grid, not coordinates: the 9 written at (2, 1) is entry 5. A tile
    // index found nowhere yields null rather than an empty list.
    EXPECT_EQ(*map->getTileInstances(9), (Cells{5}));
    EXPECT_FALSE(map->getTileInstances(8));
}

TEST_F(VorBaseTilemapTest, TileProperties) {
    auto map = make<GridTilemap>();
    map->loadMapFromArray({0, 1, 2, 3}, 4, 1, {});
    ASSERT_EQ(map->_tileObjects.size(), 4u);
    // Tile 2 plus range 3 reaches 5, past the limit of 4 set by the number of tile objects.
    EXPECT_EQ(errorOf([&] { map->setTileProperties(2, VorObject::NONE, {}, nullptr, 3); }),
              "Index 5 exceeds the maximum tile index of 4. Please verfiy the Tile (2) and Range (3) parameters.");
    EXPECT_EQ(map->getTileCollisions(3), VorObject::ANY);

    int calls = 0;
    // A range of 0 still changes the one tile named, and its neighbours 1 and 3 keep their
    // collisions.
    map->setTileProperties(
        2, VorObject::UP, [&](const Ref<VorObject>&, const Ref<VorObject>&) { ++calls; },
        &VorObject::staticClassInfo(), 0);
    EXPECT_EQ(map->getTileCollisions(1), VorObject::ANY);
    EXPECT_EQ(map->getTileCollisions(2), VorObject::UP);
    EXPECT_EQ(map->getTileCollisions(3), VorObject::ANY);
    EXPECT_TRUE(map->getTileObject(2)->callbackFunction);
    EXPECT_EQ(map->getTileObject(2)->filter, &VorObject::staticClassInfo());
    EXPECT_FALSE(map->getTileObject(3)->callbackFunction);
}

// A tile's callback that gives its tile another one, dropping itself, goes on using its
// captures: the slot holds it for the call.
TEST_F(VorBaseTilemapTest, TileCallbackThatReplacesItselfKeepsRunning) {
    auto map = mapOf({"....", ".#..", "...."});
    auto object = make<VorObject>(12, 12, 2, 2);
    std::string log;
    const std::string name = "first";
    // The name is captured by value so that it lives inside the callback itself. Reading it after
    // the replacement touches memory that would be gone if the map had destroyed the running
    // callback.
    map->setTileProperties(1, VorObject::ANY, [&, name](const Ref<VorObject>&, const Ref<VorObject>&) {
        map->setTileProperties(1, VorObject::ANY,
                               [&](const Ref<VorObject>&, const Ref<VorObject>&) { log += "+second"; });
        log += name;
    });
    map->overlapsWithCallback(object);
    // The replacement does not run during the same overlap check; it takes effect from the next
    // one.
    EXPECT_EQ(log, "first");
    map->overlapsWithCallback(object);
    EXPECT_EQ(log, "first+second");
}

TEST_F(VorBaseTilemapTest, DataLiveOrAsCollisionFlags) {
    auto map = make<GridTilemap>();
    // Tile indices from 2 up collide here, as the last argument sets the collide index.
    map->loadMapFromArray({0, 1, 2, 7}, 4, 1, {}, 0, 0, std::nullopt, 0, 1, 2);
    auto live = map->getData();
    (*live)[0] = 5;
    // The default result is the map's own grid, so writing to it changes the map.
    EXPECT_EQ(map->getTile(0, 0), 5);
    auto simple = map->getData(true);
    // The cells are now 5, 1, 2 and 7. Only the 1 lies below the collide index and gives 0; the
    // first flag is 1 because of the 5 written above. This list is separate from the grid, so the
    // write that follows leaves the map as it was.
    EXPECT_EQ(*simple, (Cells{1, 0, 1, 1}));
    (*simple)[1] = 9;
    EXPECT_EQ(map->getTile(1, 0), 1);

    map->set_x(3);
    // The bounds follow the map's position. A tile size of 0 leaves the size to the graphic, 16
    // pixels here, and 4 cells make a width of 64.
    auto bounds = map->getBounds();
    EXPECT_EQ(std::vector<double>({bounds->x, bounds->y, bounds->width, bounds->height}),
              std::vector<double>({3, 0, 64, 16}));
}

TEST_F(VorBaseTilemapTest, OverlapsObjectsAndGroups) {
    using voruda::group::VorTypedGroup;
    auto map = mapOf({"....", ".#..", "...."});  // one wall in cell (1, 1): x 10..20, y 10..20
    auto near = make<VorObject>(12, 12, 2, 2);
    auto far = make<VorObject>(30, 0, 5, 5);
    auto edge = make<VorObject>(20, 10, 5, 5);  // shares the wall's right edge only
    EXPECT_TRUE(map->overlaps(near));
    EXPECT_FALSE(map->overlaps(far));
    EXPECT_FALSE(map->overlaps(edge));
    // The question must have the same answer from the object's side.
    EXPECT_TRUE(near->overlaps(map));
    EXPECT_FALSE(far->overlaps(map));

    auto group = make<VorTypedGroup>();
    group->add(far);
    // The group holds only the object that misses the wall at this point. The hit further down
    // comes from an object inside a nested group, so the check has to descend through both levels.
    EXPECT_FALSE(map->overlaps(group));
    auto nested = make<VorTypedGroup>();
    nested->add(near);
    group->add(nested);
    EXPECT_TRUE(map->overlaps(group));
    EXPECT_TRUE(map->overlaps(group, true));
    auto sprites = make<voruda::group::VorTypedSpriteGroup>();
    sprites->group->add(near);
    EXPECT_TRUE(map->overlaps(sprites));

    // At a trial position: the map at (x, y), or the object moved.
    EXPECT_TRUE(map->overlapsAt(20, -10, far));
    // At (0, 0), its real position, the map misses this object. At (20, -10) the wall moves to x
    // 30..40 and y 0..10, which covers it. The last two checks move the object instead: (15, 15)
    // is inside the wall and (0, 0) is in an empty cell.
    EXPECT_FALSE(map->overlapsAt(0, 0, far));
    EXPECT_TRUE(map->overlapsAt(20, -10, group));
    EXPECT_TRUE(far->overlapsAt(15, 15, map));
    EXPECT_FALSE(near->overlapsAt(0, 0, map));
}

// A point outside the map overlaps nothing, whether it lies before the first column or below the
// last row.
TEST_F(VorBaseTilemapTest, OverlapsPointInWorldAndScreenSpace) {
    auto map = mapOf({"....", ".#..", "...."});
    EXPECT_TRUE(map->overlapsPoint(VorPoint::get(15, 15)));
    EXPECT_FALSE(map->overlapsPoint(VorPoint::get(5, 15)));
    EXPECT_FALSE(map->overlapsPoint(VorPoint::get(-5, 15)));
    EXPECT_FALSE(map->overlapsPoint(VorPoint::get(15, 500)));

    testsupport::startCameraGame(1, 1, true);
    auto camera = make<voruda::VorCamera>(0, 0, 100, 100, 1);
    // The scroll is subtracted from the point: 5 - (-10) = 15, which lands in the wall cell.
    // Unconverted, x 5 would fall in the empty cell beside it.
    camera->scroll->set(-10, 0);
    auto p = VorPoint::get(5, 15);
    EXPECT_TRUE(map->overlapsPoint(p, true, camera));
    EXPECT_EQ(p->x, 15);  // the caller's point moved by the scroll
    // Without a camera argument the check falls back on this global one, with the same result.
    voruda::VorG::camera = camera;
    auto q = VorPoint::get(5, 15);
    EXPECT_TRUE(map->overlapsPoint(q, true));
    EXPECT_EQ(q->x, 15);
    // Clears the global before the game ends, so that the camera made here does not stay behind
    // for later tests.
    voruda::VorG::camera = nullptr;
    testsupport::endCameraGame();
}

// With the grid gone, reads give 0 and writes report false, the same answers as for a cell outside
// the map.
TEST_F(VorBaseTilemapTest, DestroyDropsTheGrid) {
    auto map = make<GridTilemap>();
    map->loadMapFromArray({1}, 1, 1, {});
    map->destroy();
    EXPECT_FALSE(map->_data);
    EXPECT_EQ(map->getTile(0, 0), 0);
    EXPECT_FALSE(map->setTileByIndex(0, 1));
    // A second destroy finds no grid and must not fail.
    map->destroy();
}
