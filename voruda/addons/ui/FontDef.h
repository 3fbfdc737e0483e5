#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Xml.h"

namespace platform::text {
class TextField;
class TextFormat;
}  // namespace platform::text
namespace voruda::text {
class VorText;
}

namespace voruda::addons::ui {

class BorderDef;

// The font of a piece of toolkit text: a name, the font's asset id (`file`) and extension, a
// platform text format holding size, colour, alignment, bold, italic and the rest, and a
// border. Applied to a platform text field or a text sprite, read back from either.
//
// Font files of a family share a base name: the plain file is base + extension, the styled
// files add one letter to the base ("b" bold, "i" italic, "z" bold italic). Whenever the style
// changes, `file` is rebuilt by that rule, so a base that happens to end in b, i or z loses
// that letter ("fonts/arab.ttf" with no style becomes "fonts/ara.ttf").
class FontDef : public runtime::Object {
    RUNTIME_CLASS(FontDef)

public:
    using TextFormatRef = runtime::Ref<platform::text::TextFormat>;

    // Searched in this order.
    static constexpr std::array<std::string_view, 2> EXTENSIONS{".ttf", ".otf"};

    // A null format becomes an empty one, a null border no border (colour 0, size and quality 1).
    void construct(const std::string& name, const std::string& extension = ".ttf", const std::string& file = "",
                   const TextFormatRef& format = nullptr, const runtime::Ref<BorderDef>& border = nullptr);

    // Follows the format: its size, truncated (absent counts as 0), becomes the stored size.
    int32_t get_size();
    int32_t set_size(int32_t value);

    // Name, extension, file, a copy of the border and a new format of the thirteen constructor
    // attributes plus the letter spacing (nothing else of the format is copied).
    runtime::Ref<FontDef> clone();
    // The format over the whole text of the field; answers the field.
    runtime::Ref<platform::text::TextField> applyTxt(const runtime::Ref<platform::text::TextField>& field);
    // setFormat with the file (the default font when empty), the size, the colour, the
    // alignment (left alone when the format has none; an unknown word gives "left") and the
    // border's style and colour. Answers the text.
    runtime::Ref<text::VorText> applyVor(const runtime::Ref<text::VorText>& text);
    // The field first, then the text sprite, each only when given.
    void apply(const runtime::Ref<platform::text::TextField>& field = nullptr,
               const runtime::Ref<text::VorText>& text = nullptr);
    // Name, file and style from a font path. A styled file that is a font asset resolves to its
    // family's plain file when that exists too. Does nothing once recursion is above 3.
    void fromStr(const std::string& path, int32_t recursion = 0);
    std::string toString() const override;

    // A description of the field's default format: its font through fromStr, then font, size,
    // colour, bold, italic, underline, url, letter spacing, leading, target and alignment.
    static runtime::Ref<FontDef> copyFromTextField(const runtime::Ref<platform::text::TextField>& field);
    // As copyFromTextField of the sprite's field, then fromStr of the sprite's font and the
    // sprite's border style, colour, quality and size.
    static runtime::Ref<FontDef> copyFromVorText(const runtime::Ref<text::VorText>& text);
    // From a layout element's "font", "style", "size" (8), "color" (opaque white), "align"
    // ("left" for any word but center, justify, left and right) and border attributes; the
    // file and size pass through the layout's font look-ups (VorUI::font, VorUI::fontSize). A
    // "color" that is no colour throws U's parse text.
    static runtime::Ref<FontDef> fromXML(const runtime::Xml& data);

    // ---- The name routines (reached by name as well) ----
    // Every ".ttf", then every ".otf" taken out; absent stays absent.
    static std::optional<std::string> stripFontExtensions(const std::optional<std::string>& str);
    // The first extension that occurs anywhere in the text, else "".
    static std::string getFontExtension(const std::optional<std::string>& str);
    // "b", "i" or "z" when the text without its extensions ends in that letter (any case).
    static std::string getFontStyle(const std::optional<std::string>& str);
    // Rebuilds `file` from the format's bold and italic.
    void fixFontName();
    // Words of this class's own ("bold", "bi", "z", …; not those of U::font), then fixFontName.
    void setFontStyle(const std::string& style);

    std::string name;
    std::string extension = ".ttf";
    std::string file;
    TextFormatRef format;
    runtime::Ref<BorderDef> border;
    int32_t _size = 0;
};

}  // namespace voruda::addons::ui
