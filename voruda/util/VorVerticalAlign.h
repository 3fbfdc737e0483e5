#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::util {

// Vertical alignment of the scale modes. Values print as their constructor's name.
enum class VorVerticalAlign { TOP, CENTER, BOTTOM };

const runtime::EnumInfo& enumInfoOf(VorVerticalAlign);

}  // namespace voruda::util
