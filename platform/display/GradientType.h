#pragma once

#include "runtime/EnumInfo.h"

namespace platform::display {

// The shape of a gradient fill: colours along a line, or in rings around a centre.
enum class GradientType {
    LINEAR,
    RADIAL,
};

// "platform.display.GradientType", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(GradientType);

}  // namespace platform::display
