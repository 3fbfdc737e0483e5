#pragma once

#include "runtime/EnumInfo.h"

namespace platform::display {

// The colour space between gradient stops: the stored sRGB values, or linear light.
enum class InterpolationMethod {
    RGB,
    LINEAR_RGB,
};

// "platform.display.InterpolationMethod", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(InterpolationMethod);

}  // namespace platform::display
