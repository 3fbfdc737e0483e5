#pragma once

#include "runtime/EnumInfo.h"

namespace platform::display {

// What a gradient paints beyond its ends: the end colours, the gradient mirrored, or repeated.
enum class SpreadMethod {
    PAD,
    REFLECT,
    REPEAT,
};

// "platform.display.SpreadMethod", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(SpreadMethod);

}  // namespace platform::display
