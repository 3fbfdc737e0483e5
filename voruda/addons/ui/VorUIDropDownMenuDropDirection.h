#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::addons::ui {

// Where a drop-down menu's panel opens: Automatic (index 0: upwards only when the panel would
// pass the bottom of the game), Down (1) or Up (2).
enum class VorUIDropDownMenuDropDirection { Automatic, Down, Up };

const runtime::EnumInfo& enumInfoOf(VorUIDropDownMenuDropDirection);

}  // namespace voruda::addons::ui
