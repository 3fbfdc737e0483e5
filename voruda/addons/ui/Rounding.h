#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::addons::ui {

// How the layout engine turns a computed position or size into a whole number: Floor, Ceil,
// Round (a half goes up, so -2.5 gives -2) or None (the value as it is).
enum class Rounding { Floor, Ceil, Round, None };

const runtime::EnumInfo& enumInfoOf(Rounding);

// The value rounded the given way.
double applyRounding(double value, Rounding rounding);

}  // namespace voruda::addons::ui
