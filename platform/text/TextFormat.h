#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace platform::text {

// A set of character and paragraph attributes, each of which may be absent. Applying a format
// (TextField::setTextFormat, set_defaultTextFormat) changes only the attributes it holds; an
// absent one leaves the text's current value.
//
// size is in pixels; color is 0xRRGGBB (higher bits are ignored); align holds one of the
// TextFormatAlign words; margins, indent, leading and letterSpacing are in pixels.
class TextFormat : public runtime::Object {
    RUNTIME_CLASS(TextFormat)
public:
    void construct(std::optional<std::string> font = std::nullopt,
                   std::optional<double> size = std::nullopt,
                   std::optional<uint32_t> color = std::nullopt,
                   std::optional<bool> bold = std::nullopt,
                   std::optional<bool> italic = std::nullopt,
                   std::optional<bool> underline = std::nullopt,
                   std::optional<std::string> url = std::nullopt,
                   std::optional<std::string> target = std::nullopt,
                   std::optional<std::string> align = std::nullopt,
                   std::optional<double> leftMargin = std::nullopt,
                   std::optional<double> rightMargin = std::nullopt,
                   std::optional<double> indent = std::nullopt,
                   std::optional<double> leading = std::nullopt);

    // A new format with the same attributes.
    runtime::Ref<TextFormat> clone() const;
    // Copies every attribute that other holds over this one's.
    void mergeFrom(const TextFormat& other);
    bool operator==(const TextFormat& other) const;

    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<std::string> align;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    std::optional<double> blockIndent;
    std::optional<bool> kerning;
    // Paragraph data that text fields keep with the format but neither store nor draw: the
    // bullet flag and the tab stops in pixels.
    std::optional<bool> bullet;
    std::optional<std::vector<double>> tabStops;
};

}  // namespace platform::text
