#pragma once

#include "runtime/ClassInfo.h"
#include "voruda/VorObject.h"
#include "voruda/tile/VorBaseTilemap.h"

namespace examples {

// The maze's tile object: one per tile index, placed on a cell while an object is tested
// against it. The two fields are the ones the engine's tilemap writes for setTileProperties.
struct ExampleTile : voruda::VorObject {
    voruda::tile::VorBaseTilemap::TileCallbackSlot callbackFunction;
    const runtime::ClassInfo* filter = nullptr;
};

}  // namespace examples
