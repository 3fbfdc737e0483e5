#pragma once

#include "runtime/EnumInfo.h"

namespace platform::display {

// How a drawn pixel combines with the one below. The renderers do NORMAL, ADD, MULTIPLY,
// SCREEN and SUBTRACT (the modes the tile and triangle batches can ask for); every other mode
// draws as NORMAL. "No blend mode" is NORMAL.
enum class BlendMode {
    NORMAL,
    ADD,
    ALPHA,
    DARKEN,
    DIFFERENCE,
    ERASE,
    HARDLIGHT,
    INVERT,
    LAYER,
    LIGHTEN,
    MULTIPLY,
    OVERLAY,
    SCREEN,
    SHADER,
    SUBTRACT,
};

// "platform.display.BlendMode", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(BlendMode);

// The mode the renderers actually apply: the mode itself when they do it, otherwise NORMAL.
BlendMode effectiveBlendMode(BlendMode mode);

}  // namespace platform::display
