#pragma once

#include <cstdint>
#include <string>

#include "runtime/Ref.h"

namespace platform::text {

class TextFormat;

// The attributes in force on one character of a text field: every attribute present. A new
// field's text starts with these defaults.
struct CharFormat {
    std::string font = "_sans";
    double size = 12;
    uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string url;
    std::string target;
    std::string align = "left";
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    double leading = 0;
    double letterSpacing = 0;
    double blockIndent = 0;
    bool kerning = true;

    // This format with the attributes that format holds.
    CharFormat with(const TextFormat& format) const;
    // A TextFormat holding every attribute.
    runtime::Ref<TextFormat> toTextFormat() const;
    // Attribute by attribute, the absent ones of into become this format's values and those
    // that differ from this format's become absent (the common part of a character range).
    void intersectInto(TextFormat& into, bool first) const;

    bool operator==(const CharFormat&) const = default;
};

}  // namespace platform::text
