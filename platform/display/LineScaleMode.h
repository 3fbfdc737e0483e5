#pragma once

#include "runtime/EnumInfo.h"

namespace platform::display {

// How a line's thickness follows the transform of its display object: NORMAL scales it, NONE keeps
// it in screen pixels, VERTICAL and HORIZONTAL scale it with only that axis's scale.
enum class LineScaleMode {
    NORMAL,
    NONE,
    VERTICAL,
    HORIZONTAL,
};

// "platform.display.LineScaleMode", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(LineScaleMode);

}  // namespace platform::display
