#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::system {

// How the engine draws. Only DRAW_TILES is ever selected: per-camera batches of textured quads
// and triangles.
enum class VorRenderMethod { DRAW_TILES, BLITTING };

const runtime::EnumInfo& enumInfoOf(VorRenderMethod);

}  // namespace voruda::system
