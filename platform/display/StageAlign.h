#pragma once

#include "runtime/EnumInfo.h"

namespace platform::display {

// Where the content sits in the window when the stage is not scaled to fit.
enum class StageAlign {
    TOP_LEFT,
    TOP,
    TOP_RIGHT,
    LEFT,
    RIGHT,
    BOTTOM_LEFT,
    BOTTOM,
    BOTTOM_RIGHT,
};

// "platform.display.StageAlign", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(StageAlign);

}  // namespace platform::display
