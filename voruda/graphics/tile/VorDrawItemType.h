#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::graphics::tile {

// The kind of a camera's draw batch: textured quads drawn as tiles, or bitmap-filled triangles.
enum class VorDrawItemType { TILES, TRIANGLES };

const runtime::EnumInfo& enumInfoOf(VorDrawItemType);

}  // namespace voruda::graphics::tile
