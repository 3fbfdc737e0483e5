/*
 * Keeps a map's cells as one list of tile numbers, row after row, and provides the reads, writes
 * and collision settings that concrete maps share. A cell's index is y * widthInTiles + x. Writes
 * by coordinates go through the write by index, which stores the number and then, if asked, marks
 * the map dirty and refreshes the affected tiles. The drawing, lookup and overlap hooks throw
 * here, so a concrete map must override those it uses before calling anything that reaches them.
 */
#include "voruda/tile/VorBaseTilemap.h"

#include <memory>
#include <string>
#include <vector>

#include "runtime/ArrayAccess.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ThrownValue.h"
#include "voruda/VorObjectInternal.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::tile {

using math::VorPoint;
using math::VorRect;
using runtime::ArrayAccess;
using runtime::Ref;
using runtime::Value;

namespace {

// Being noreturn lets the stubs below that have a result type end without a return statement.
[[noreturn]] void mustBeImplemented(const char* member) {
    throw runtime::ThrownValue(std::string(member) + " must be implemented");
}

}  // namespace

void VorBaseTilemap::construct() {
    VorObject::construct(0, 0, 0, 0);
    // These settings follow the base construct so that nothing it assigns can replace them. The
    // map starts at the origin with no size, as an immovable object that does not move itself.
    vorudaType = object_detail::kTilemapType;
    set_immovable(true);
    set_moves(false);
}

// ---- Concrete members -------------------------------------------------------------------------

void VorBaseTilemap::updateTile(int32_t) { mustBeImplemented("updateTile"); }
void VorBaseTilemap::cacheGraphics(int32_t, int32_t, const Value&) { mustBeImplemented("cacheGraphics"); }
void VorBaseTilemap::initTileObjects() { mustBeImplemented("initTileObjects"); }
void VorBaseTilemap::updateMap() { mustBeImplemented("updateMap"); }
void VorBaseTilemap::computeDimensions() { mustBeImplemented("computeDimensions"); }
int32_t VorBaseTilemap::getTileIndexByCoords(const Ref<VorPoint>&) { mustBeImplemented("getTileIndexByCoords"); }
Ref<VorPoint> VorBaseTilemap::getTileCoordsByIndex(int32_t, bool) { mustBeImplemented("getTileCoordsByIndex"); }
bool VorBaseTilemap::ray(const Ref<VorPoint>&, const Ref<VorPoint>&, const Ref<VorPoint>&, double) {
    mustBeImplemented("ray");
}
bool VorBaseTilemap::overlapsWithCallback(const Ref<VorObject>&, const OverlapCallback&, bool, const Ref<VorPoint>&) {
    mustBeImplemented("overlapsWithCallback");
}
void VorBaseTilemap::setDirty(bool) { mustBeImplemented("setDirty"); }

// ---- Cells ------------------------------------------------------------------------------------

int32_t VorBaseTilemap::getTile(int32_t x_, int32_t y_) const {
    // The index is computed in 64 bits, so a large y cannot overflow and wrap round to some other
    // cell.
    return cell(int64_t{y_} * widthInTiles + x_);
}

int32_t VorBaseTilemap::getTileByIndex(int32_t index) const { return cell(index); }

// Returns the matching cell indices in ascending order, or null rather than an empty list when no
// cell holds the tile; callers must test for that. In a map 3 cells wide, a match at column 1 of
// row 2 is reported as 7.
std::shared_ptr<std::vector<int32_t>> VorBaseTilemap::getTileInstances(int32_t index) const {
    std::shared_ptr<std::vector<int32_t>> instances;
    const int64_t cells = int64_t{widthInTiles} * heightInTiles;
    for (int64_t i = 0; i < cells; ++i) {
        if (cell(i) != index) continue;
        if (!instances) instances = std::make_shared<std::vector<int32_t>>();
        instances->push_back(static_cast<int32_t>(i));
    }
    return instances;
}

bool VorBaseTilemap::setTile(int32_t x_, int32_t y_, int32_t tile, bool updateGraphics) {
    // Both coordinates are checked before they are combined, because the index alone cannot show a
    // bad column: in a map 10 wide, x = 10 with y = 0 would give 10, the first cell of row 1.
    if (x_ < 0 || y_ < 0 || x_ >= widthInTiles || y_ >= heightInTiles) return false;
    return setTileByIndex(y_ * widthInTiles + x_, tile, updateGraphics);
}

bool VorBaseTilemap::setTileByIndex(int32_t index, int32_t tile, bool updateGraphics) {
    if (index < 0 || index >= cellCount()) return false;
    (*_data)[static_cast<std::size_t>(index)] = tile;
    // The number is already stored at this point. Passing false skips the dirty mark, the
    // auto-tiling and the tile refresh, which leaves them to the caller, for instance after a
    // batch of writes.
    if (!updateGraphics) return true;
    setDirty();
    // Without auto-tiling no neighbour depends on this cell, so refreshing the one tile number is
    // enough.
    if (auto_ == VorTilemapAutoTiling::OFF) {
        updateTile(tile);
        return true;
    }
    const int32_t row = index / widthInTiles;
    const int32_t column = index % widthInTiles;
    // Auto-tiling revisits the cell and its eight neighbours. In a map 5 wide, index 12 is row 2,
    // column 2, so the cells visited are 6 to 8, 11 to 13 and 16 to 18.
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = column - 1; c <= column + 1; ++c) {
            // Checking row and column separately keeps the block from wrapping into the adjacent
            // row at a side edge.
            if (r < 0 || r >= heightInTiles || c < 0 || c >= widthInTiles) continue;
            int32_t i = r * widthInTiles + c;
            autoTile(i);
            // The cell is read again after autoTile so that the refresh uses the number it holds
            // now, not the one passed in.
            updateTile(cell(i));
        }
    }
    return true;
}

void VorBaseTilemap::setTileProperties(int32_t tile, int32_t allowCollisions, TileCallback callback,
                                       const runtime::ClassInfo* callbackFilter, int32_t range) {
    // A range of zero or less means just the one tile.
    if (range <= 0) range = 1;
    // The end is exclusive and checked before any tile is touched, so a range that is too long
    // changes nothing. With 8 tile objects, tile 6 and range 2 end at 8 and pass; range 3 ends at
    // 9 and throws.
    const int64_t end = int64_t{tile} + range;
    if (end > static_cast<int64_t>(_tileObjects.size()))
        throw runtime::ThrownValue("Index " + std::to_string(end) + " exceeds the maximum tile index of " +
                                   std::to_string(_tileObjects.size()) + ". Please verfiy the Tile (" +
                                   std::to_string(tile) + ") and Range (" + std::to_string(range) +
                                   ") parameters.");
    // A negative tile starts at 0 but its end still counts from the tile given: -2 with range 5
    // covers 0 to 2. Empty slots are skipped.
    for (int64_t i = tile < 0 ? 0 : tile; i < end; ++i)
        if (const Ref<VorObject>& object = _tileObjects[static_cast<std::size_t>(i)])
            setTileObjectProperties(*object, allowCollisions, callback, callbackFilter);
}

// Only the collision flags are applied here; the callback and its filter are ignored.
void VorBaseTilemap::setTileObjectProperties(VorObject& tile, int32_t allowCollisions, const TileCallback&,
                                             const runtime::ClassInfo*) {
    tile.set_allowCollisions(allowCollisions);
}

VorBaseTilemap::Grid VorBaseTilemap::getData(bool simple) const {
    // This is the map's own list, not a copy: writing to it changes cells without marking the map
    // dirty. It is null when the map has no data.
    if (!simple) return _data;
    auto flags = std::make_shared<std::vector<int32_t>>();
    if (!_data) return flags;
    flags->reserve(_data->size());
    // The simple form is a new list with 1 for each cell whose tile collides on some side and 0
    // for the rest.
    for (int32_t value : *_data) flags->push_back(getTileCollisions(value) > 0 ? 1 : 0);
    return flags;
}

void VorBaseTilemap::destroy() {
    // Drops only the map's hold on the cells; a list handed out earlier by getData lives on with
    // its holder.
    _data = nullptr;
    VorObject::destroy();
}

// ---- By name ----------------------------------------------------------------------------------

runtime::ClassInfo& VorBaseTilemap::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tile.VorBaseTilemap", &VorObject::staticClassInfo());
        runtime::ClassBuilder<VorBaseTilemap>(i)
            .field("widthInTiles", &VorBaseTilemap::widthInTiles)
            .field("heightInTiles", &VorBaseTilemap::heightInTiles)
            .field("totalTiles", &VorBaseTilemap::totalTiles)
            .field("_startingIndex", &VorBaseTilemap::_startingIndex)
            .field("_drawIndex", &VorBaseTilemap::_drawIndex)
            .field("_collideIndex", &VorBaseTilemap::_collideIndex)
            .method("getTile", &VorBaseTilemap::getTile)
            .method("getTileByIndex", &VorBaseTilemap::getTileByIndex)
            .method("getTileCollisions", &VorBaseTilemap::getTileCollisions)
            .method("setTile", &VorBaseTilemap::setTile)
            .method("setTileByIndex", &VorBaseTilemap::setTileByIndex)
            .method("tileAtPointAllowsCollisions", &VorBaseTilemap::tileAtPointAllowsCollisions)
            .method("getBounds", &VorBaseTilemap::getBounds)
            .method("destroy", &VorBaseTilemap::destroy);
        // Registered by hand because the value must be turned into its runtime enum value first;
        // no setter is given.
        i.addProperty(
            "auto",
            [](runtime::Object& o) {
                const auto& info = enumInfoOf(VorTilemapAutoTiling{});
                return Value(info.value(static_cast<int>(static_cast<VorBaseTilemap&>(o).auto_)));
            },
            {});
        return i;
    }();
    return info;
}

}  // namespace voruda::tile
