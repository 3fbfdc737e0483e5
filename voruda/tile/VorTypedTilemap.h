#pragma once

#include <cstdint>
#include <type_traits>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/tile/VorBaseTilemap.h"

namespace voruda::tile {

// The tilemap base over a tile object type of the concrete tilemap's choosing. Tile must be a
// VorObject with the fields
//   VorBaseTilemap::TileCallbackSlot callbackFunction;
//   const runtime::ClassInfo* filter;
// which setTileProperties writes beside allowCollisions. The callback is a stored one like any
// other, called through the slot's call() (which holds it: it may change the tile's properties
// or drop the map). By name the class is VorBaseTilemap.
template <class Tile>
class VorTypedTilemap : public VorBaseTilemap {
public:
    // The tile object of a tile index, or null.
    runtime::Ref<Tile> getTileObject(int32_t index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= _tileObjects.size()) return nullptr;
        return runtime::cast<Tile>(_tileObjects[static_cast<std::size_t>(index)]);
    }

protected:
    void setTileObjectProperties(VorObject& tile, int32_t allowCollisions, const TileCallback& callback,
                                 const runtime::ClassInfo* callbackFilter) override {
        static_assert(std::is_same_v<decltype(Tile::callbackFunction), TileCallbackSlot>,
                      "a tile object keeps its callback in a VorBaseTilemap::TileCallbackSlot");
        VorBaseTilemap::setTileObjectProperties(tile, allowCollisions, callback, callbackFilter);
        if (auto* typed = dynamic_cast<Tile*>(&tile)) {
            typed->callbackFunction = callback;
            typed->filter = callbackFilter;
        }
    }
};

}  // namespace voruda::tile
