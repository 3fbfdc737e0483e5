#pragma once

// What the object's and the tilemap's source files share; not a part of the engine's interface.
#include <cstdint>

#include "runtime/Ref.h"
#include "voruda/VorBasic.h"
#include "voruda/tile/VorBaseTilemap.h"

namespace voruda::object_detail {

// The tilemap's `vorudaType`.
inline constexpr int32_t kTilemapType = 3;

// Tilemaps answer overlap and separation questions themselves, through their own tests; a tilemap
// on either side is never measured as a plain rectangle.
inline bool isTilemap(const VorBasic& basic) { return basic.vorudaType == kTilemapType; }
inline runtime::Ref<tile::VorBaseTilemap> asTilemap(const runtime::Ref<VorBasic>& basic) {
    return basic && isTilemap(*basic) ? runtime::cast<tile::VorBaseTilemap>(basic) : nullptr;
}

}  // namespace voruda::object_detail
