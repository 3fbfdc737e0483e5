/*
 * Packs the bold and italic flags into one of four styles and unpacks them again: isBold and
 * isItalic return what fontStyleOf was given.
 */
#pragma once

#include "runtime/EnumInfo.h"

namespace platform::text {

enum class FontStyle {
    REGULAR,
    BOLD,
    ITALIC,
    BOLD_ITALIC,
};

// "platform.text.FontStyle", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(FontStyle);

constexpr FontStyle fontStyleOf(bool bold, bool italic) {
    // For bold false and italic true the second branch gives ITALIC.
    return bold ? (italic ? FontStyle::BOLD_ITALIC : FontStyle::BOLD)
                : (italic ? FontStyle::ITALIC : FontStyle::REGULAR);
}
constexpr bool isBold(FontStyle s) { return s == FontStyle::BOLD || s == FontStyle::BOLD_ITALIC; }
constexpr bool isItalic(FontStyle s) { return s == FontStyle::ITALIC || s == FontStyle::BOLD_ITALIC; }

}  // namespace platform::text
