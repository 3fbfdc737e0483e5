#pragma once

#include "runtime/EnumInfo.h"

namespace platform::display {

// How consecutive line segments meet.
enum class JointStyle {
    MITER,
    ROUND,
    BEVEL,
};

// "platform.display.JointStyle", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(JointStyle);

}  // namespace platform::display
