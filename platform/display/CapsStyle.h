#pragma once

#include "runtime/EnumInfo.h"

namespace platform::display {

// The ends of open lines: flat at the end point, round, or squared past it by half the thickness.
enum class CapsStyle {
    NONE,
    ROUND,
    SQUARE,
};

// "platform.display.CapsStyle", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(CapsStyle);

}  // namespace platform::display
