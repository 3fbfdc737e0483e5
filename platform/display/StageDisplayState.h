#pragma once

#include "runtime/EnumInfo.h"

namespace platform::display {

// Whether the window is shown normally or fills the screen.
enum class StageDisplayState {
    NORMAL,
    FULL_SCREEN,
    FULL_SCREEN_INTERACTIVE,
};

// "platform.display.StageDisplayState", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(StageDisplayState);

}  // namespace platform::display
