#pragma once

#include "runtime/EnumInfo.h"

namespace platform::text {

// How a text field fits its box to its text. NONE keeps the box; the others set the height to
// the text and, without word wrap, the width too, keeping the left edge (LEFT), the centre
// (CENTER) or the right edge (RIGHT) in place.
enum class TextFieldAutoSize {
    NONE,
    LEFT,
    CENTER,
    RIGHT,
};

// "platform.text.TextFieldAutoSize", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(TextFieldAutoSize);

}  // namespace platform::text
