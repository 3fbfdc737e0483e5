#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/text/FontStyle.h"
#include "platform/text/FontType.h"
#include "platform/text/GlyphFont.h"
#include "runtime/Object.h"

namespace runtime {
class ClassInfo;
}

namespace platform::text {

// A font: its name, style and type, over the bytes of a font file.
//
// Made with an empty file name, the font takes its bytes from the program's embedded
// resources, under the name held by its class's static "resourceName" (embedded font classes
// derive from Font). Made with a file name, it reads that file. Either way the name and style
// come from the font data (the full name, see FontRegistry::fullName), unless the style is
// given; a subclass may rename the font in its own construct.
//
// Text fields reach fonts by family name through the registry: registerFont puts a font
// there; a font read from a file is registered under its name when nothing else holds it.
class Font : public runtime::Object {
    RUNTIME_CLASS(Font)
public:
    void construct(const std::string& fileName = "", std::optional<FontStyle> style = std::nullopt,
                   std::optional<FontType> type = std::nullopt);

    const std::string& get_fontName() const { return fontName_; }
    std::string set_fontName(const std::string& v) { return fontName_ = v; }
    FontStyle get_fontStyle() const { return fontStyle_; }
    FontStyle set_fontStyle(FontStyle v) { return fontStyle_ = v; }
    FontType get_fontType() const { return fontType_; }
    FontType set_fontType(FontType v) { return fontType_ = v; }

    // Whether this font itself has a glyph for every character of text.
    bool hasGlyphs(const std::string& text) const;
    // The font file's bytes; null when the font has none (a missing file or resource).
    const GlyphFont::Bytes& bytes() const { return bytes_; }

    // Creates an instance of fontClass (a Font class creatable without arguments) and
    // registers its bytes under its fontName and style; it also joins enumerateFonts().
    // Throws runtime::Error when the class cannot make a Font.
    static void registerFont(const runtime::ClassInfo& fontClass);
    // Registers font bytes under a family name, whatever the data calls itself; the style is
    // read from the data unless given. Throws runtime::Error when the bytes are not a font.
    static void registerFont(const std::string& family, std::span<const uint8_t> bytes,
                             std::optional<FontStyle> style = std::nullopt);
    // The fonts registered through registerFont(class), one per name and style.
    static std::vector<runtime::Ref<Font>> enumerateFonts(bool enumerateDeviceFonts = false);
    // Forgets the registered fonts (FontRegistry::reset included).
    static void reset();

private:
    std::string fontName_;
    FontStyle fontStyle_ = FontStyle::REGULAR;
    FontType fontType_ = FontType::DEVICE;
    GlyphFont::Bytes bytes_;
};

}  // namespace platform::text
