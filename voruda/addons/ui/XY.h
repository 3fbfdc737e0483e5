#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::addons::ui {

// One axis of an analog stick, as a stick binding names it.
enum class XY { X, Y };

const runtime::EnumInfo& enumInfoOf(XY);

}  // namespace voruda::addons::ui
