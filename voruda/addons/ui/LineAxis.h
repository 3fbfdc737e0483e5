#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::addons::ui {

// The direction of a line widget: HORIZONTAL (index 0) or VERTICAL (index 1).
enum class LineAxis { HORIZONTAL, VERTICAL };

const runtime::EnumInfo& enumInfoOf(LineAxis);

}  // namespace voruda::addons::ui
