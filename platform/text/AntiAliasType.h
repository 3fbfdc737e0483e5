#pragma once

#include "runtime/EnumInfo.h"

namespace platform::text {

// Kept as set on a text field; glyphs are always drawn with anti-aliased coverage.
enum class AntiAliasType {
    NORMAL,
    ADVANCED,
};

// "platform.text.AntiAliasType", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(AntiAliasType);

}  // namespace platform::text
