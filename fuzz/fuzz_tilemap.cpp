// Loads any input into a tilemap as map text, as a flat array (its first two bytes the sizes,
// the rest the cells) and as rows (split at 0xFF bytes). After each load either a clear error
// was thrown and the previous map is whole, or the sizes agree with the grid; then auto-tiling,
// cell changes and path finding run on it. Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "runtime/Ref.h"
#include "tests/support/GridTilemap.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorQuadTree.h"
#include "voruda/tile/VorTilemapAutoTiling.h"
#include "voruda/util/VorPath.h"

namespace {

using testsupport::GridTilemap;
using voruda::tile::VorTilemapAutoTiling;

struct Whole {
    std::vector<int32_t> grid;
    int32_t width, height, total;
    std::size_t tiles;
    explicit Whole(const GridTilemap& m)
        : grid(m._data ? *m._data : std::vector<int32_t>{}), width(m.widthInTiles), height(m.heightInTiles),
          total(m.totalTiles), tiles(m._tileObjects.size()) {}
    bool same(const GridTilemap& m) const {
        return Whole(m).grid == grid && m.widthInTiles == width && m.heightInTiles == height &&
               m.totalTiles == total && m._tileObjects.size() == tiles;
    }
};

void exercise(GridTilemap& map) {
    const int32_t cells = map.widthInTiles * map.heightInTiles;
    if (!map._data || cells != map.totalTiles || static_cast<std::size_t>(cells) != map._data->size())
        __builtin_trap();
    std::vector<int32_t> grid = *map._data;
    for (auto mode : {VorTilemapAutoTiling::AUTO, VorTilemapAutoTiling::ALT}) {
        map.loadMapFromArray(grid, map.widthInTiles, map.heightInTiles, {}, 4, 4, mode);
        for (int32_t i = -1; i <= cells; i += 1 + cells / 4) map.setTileByIndex(i, i % 3);
    }
    map.loadMapFromArray(grid, map.widthInTiles, map.heightInTiles, {}, 4, 4, std::nullopt, 0, 1, 2);
    using voruda::math::VorPoint;
    const double w = map.widthInTiles * 4.0, h = map.heightInTiles * 4.0;
    for (int diagonal : {0, 1, 2}) {
        map.findPath(VorPoint::get(1, 1), VorPoint::get(w - 1, h - 1), diagonal == 1, diagonal == 2, diagonal);
        map.findPath(VorPoint::get(-1, 1), VorPoint::get(w + 3, h), true, false, diagonal);
    }
}

void attempt(GridTilemap& map, const std::function<void()>& load) {
    Whole before(map);
    try {
        load();
    } catch (const runtime::Exception&) {
        if (!before.same(map)) __builtin_trap();
        return;
    }
    exercise(map);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        voruda::VorG::initStatics();
        voruda::VorObject::initStatics();
        voruda::util::VorPath::initStatics();
        return true;
    }();
    (void)started;
    voruda::system::VorQuadTree::initStatics();
    auto map = runtime::make<GridTilemap>();
    map->loadMapFromArray({0, 1, 1, 0}, 2, 2, {}, 4, 4);

    const std::string text(reinterpret_cast<const char*>(data), size);
    attempt(*map, [&] { map->loadMapFromCSV(text, {}, 4, 4); });

    if (size >= 2) {
        std::vector<int32_t> cells;
        for (std::size_t i = 2; i < size; ++i) cells.push_back(static_cast<int8_t>(data[i]));
        const int32_t width = static_cast<int8_t>(data[0]), height = static_cast<int8_t>(data[1]);
        attempt(*map, [&] { map->loadMapFromArray(cells, width, height, {}, 4, 4); });
    }

    std::vector<std::vector<int32_t>> rows(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF) rows.emplace_back();
        else rows.back().push_back(data[i] % 4);
    }
    if (size == 0) rows.clear();
    attempt(*map, [&] { map->loadMapFrom2DArray(rows, {}, 4, 4); });
    map->destroy();
    return 0;
}
