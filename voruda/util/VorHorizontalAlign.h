#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::util {

// Horizontal alignment of the scale modes. Values print as their constructor's name.
enum class VorHorizontalAlign { LEFT, CENTER, RIGHT };

const runtime::EnumInfo& enumInfoOf(VorHorizontalAlign);

}  // namespace voruda::util
