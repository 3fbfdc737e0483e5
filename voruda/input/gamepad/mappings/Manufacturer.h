#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::input::gamepad::mappings {

// A controller's maker as some platforms name it; a mapping may carry one, nothing chooses a
// table by it.
enum class Manufacturer { GooglePepper, AdobeWindows, Unknown };

const runtime::EnumInfo& enumInfoOf(Manufacturer);

}  // namespace voruda::input::gamepad::mappings
