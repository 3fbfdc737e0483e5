#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::addons::ui {

// How the focus cursor orders a widget list: by position (XY) or by object id (ID), visible
// widgets first in both.
enum class SortMethod { XY, ID };

const runtime::EnumInfo& enumInfoOf(SortMethod);

}  // namespace voruda::addons::ui
