#pragma once

#include "runtime/EnumInfo.h"

namespace platform::display {

// How the stage's content is fitted to the window; NO_SCALE keeps one stage unit per window pixel.
enum class StageScaleMode {
    NO_SCALE,
    SHOW_ALL,
    NO_BORDER,
    EXACT_FIT,
};

// "platform.display.StageScaleMode", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(StageScaleMode);

}  // namespace platform::display
