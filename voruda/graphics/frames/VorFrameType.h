#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::graphics::frames {

// The kind of a frame: REGULAR holds pixels, EMPTY only a source size and is never drawn.
enum class VorFrameType { REGULAR = 0, EMPTY = 2 };

// Constructor indices are 0 (REGULAR) and 1 (EMPTY); the numeric value of EMPTY is 2.
const runtime::EnumInfo& enumInfoOf(VorFrameType);

}  // namespace voruda::graphics::frames
