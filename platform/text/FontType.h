#pragma once

#include "runtime/EnumInfo.h"

namespace platform::text {

// DEVICE: a font of the system (or the fallback); EMBEDDED: one registered from the program's
// own data or files.
enum class FontType {
    DEVICE,
    EMBEDDED,
    EMBEDDED_CFF,
};

// "platform.text.FontType", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(FontType);

}  // namespace platform::text
