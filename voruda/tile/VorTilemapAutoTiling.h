#pragma once

#include <string>

#include "runtime/EnumInfo.h"

namespace voruda::tile {

// How a loaded map rewrites its cells: OFF keeps them, AUTO gives each filled cell 1 + the bits
// of its filled sides (up 1, right 2, down 4, left 8; the map's edges count as filled), ALT as
// AUTO and gives a cell closed on all four sides an inner-corner value when a diagonal is empty.
enum class VorTilemapAutoTiling { OFF, AUTO, ALT };

const runtime::EnumInfo& enumInfoOf(VorTilemapAutoTiling);
// "VorTilemapAutoTiling." followed by the constructor's name.
std::string toString(VorTilemapAutoTiling mode);

}  // namespace voruda::tile
