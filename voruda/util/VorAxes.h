#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::util {

// The axes an operation affects. Values print as their constructor's name.
enum class VorAxes { X, Y, XY };

const runtime::EnumInfo& enumInfoOf(VorAxes);

}  // namespace voruda::util
