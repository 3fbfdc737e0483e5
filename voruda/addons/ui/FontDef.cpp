/*
 * Keeps a font description whose style flags and asset file have to agree, and moves it between
 * layout attributes, platform text fields and text sprites. The static readers build a description
 * and settle its file; the apply methods push the result out. Style changes meet in setFontStyle,
 * which turns a word into bold and italic on the format and then has fixFontName rebuild the file
 * from those flags. A file assigned later has not been through that step, so the style must be set
 * again after it. The size lives in the format, with _size as a copy that serves when there is no
 * format.
 */
#include "voruda/addons/ui/FontDef.h"

#include <cctype>
#include <functional>

#include "platform/assets/Assets.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "runtime/XmlAccess.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/text/VorText.h"
#include "voruda/util/VorColor.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using platform::assets::Assets;
using platform::assets::AssetType;
using platform::text::TextField;
using platform::text::TextFormat;
using runtime::Str;

namespace {

bool fontDefHasFont(const std::string& id) { return Assets::exists(id, AssetType::FONT); }

// Our text form of a platform format: its attributes in constructor order, "null" when unset.
std::string fontDefFormatText(const TextFormat* f) {
    if (!f) return "null";
    std::string out = "{";
    auto put = [&](const char* key, const std::string& value) {
        // The opening brace is one character, so anything longer means an attribute is already
        // there and a comma is due.
        if (out.size() > 1) out += ",";
        out += key;
        out += ":";
        out += value;
    };
    auto text = [](const std::optional<std::string>& v) { return v ? *v : std::string("null"); };
    auto number = [](const std::optional<double>& v) { return v ? runtime::Num::format(*v) : std::string("null"); };
    auto flag = [](const std::optional<bool>& v) { return v ? std::string(*v ? "true" : "false") : "null"; };
    put("font", text(f->font));
    put("size", number(f->size));
    put("color", f->color ? "0x" + util::VorColor(static_cast<int32_t>(*f->color)).toHexString(false, false)
                          : std::string("null"));
    put("bold", flag(f->bold));
    put("italic", flag(f->italic));
    put("underline", flag(f->underline));
    put("url", text(f->url));
    put("target", text(f->target));
    put("align", text(f->align));
    put("leftMargin", number(f->leftMargin));
    put("rightMargin", number(f->rightMargin));
    put("indent", number(f->indent));
    put("leading", number(f->leading));
    put("letterSpacing", number(f->letterSpacing));
    return out + "}";
}

}  // namespace

void FontDef::construct(const std::string& name_, const std::string& extension_, const std::string& file_,
                        const TextFormatRef& format_, const runtime::Ref<BorderDef>& border_) {
    name = name_;
    extension = extension_;
    file = file_;
    // A format or border that is passed in is held, not copied, so its owner's later changes show
    // here as well.
    format = format_ ? format_ : runtime::make<TextFormat>();
    border = border_ ? border_ : runtime::make<BorderDef>(text::VorTextBorderStyle::NONE, 0);
    _size = 0;
}

int32_t FontDef::get_size() {
    // The format wins over the stored number, so a size written straight to the format is picked
    // up here: 12.7 there gives 12. Without a format the last stored size is the answer.
    if (format) _size = runtime::Num::toInt(format->size.value_or(0));
    return _size;
}

int32_t FontDef::set_size(int32_t value) {
    // Both places are written because get_size reads the format back and would otherwise undo the
    // new value.
    if (format) format->size = value;
    _size = value;
    return value;
}

runtime::Ref<FontDef> FontDef::clone() {
    TextFormatRef formatCopy;
    if (format) {
        // A format of its own lets the copy change size or style without touching the source.
        formatCopy = runtime::make<TextFormat>(format->font, format->size, format->color, format->bold,
                                               format->italic, format->underline, format->url, format->target,
                                               format->align, format->leftMargin, format->rightMargin,
                                               format->indent, format->leading);
        // The letter spacing is not among the constructor's arguments, so it has to be carried
        // over separately.
        formatCopy->letterSpacing = format->letterSpacing;
    }
    auto copy = runtime::make<FontDef>(name, extension, file, formatCopy, border ? border->clone() : nullptr);
    // The constructor fills in what was absent; a copy keeps it absent.
    if (!format) copy->format = nullptr;
    if (!border) copy->border = nullptr;
    // The size passes through get_size, so the copy's format gets a whole number: 12.5 becomes 12
    // and an absent size becomes 0. With no format only the stored size is carried over.
    copy->set_size(get_size());
    return copy;
}

runtime::Ref<TextField> FontDef::applyTxt(const runtime::Ref<TextField>& field) {
    if (field && format) field->setTextFormat(format);
    return field;
}

runtime::Ref<text::VorText> FontDef::applyVor(const runtime::Ref<text::VorText>& text) {
    if (!text) return nullptr;
    std::optional<std::string> alignment;
    if (format && format->align) {
        const std::string& a = *format->align;
        // The comparison is by exact case, so "Center" counts as an unknown word and gives "left".
        alignment = (a == "center" || a == "justify" || a == "left" || a == "right") ? a : "left";
    }
    std::optional<std::string> font;
    if (!file.empty()) font = file;
    int32_t size = format ? runtime::Num::toInt(format->size.value_or(0)) : 0;
    // An absent colour takes setFormat's own default.
    util::VorColor color(0xFFFFFFFFu);
    if (format && format->color) color = util::VorColor(static_cast<int32_t>(*format->color));
    std::optional<text::VorTextBorderStyle> borderStyle;
    util::VorColor borderColor(0);
    if (border) {
        // Only style and colour fit into setFormat; the border's size and quality reach the sprite
        // through BorderDef::apply.
        borderStyle = border->style;
        borderColor = util::VorColor(border->color);
    }
    text->setFormat(font, size, color, alignment, borderStyle, borderColor);
    return text;
}

void FontDef::apply(const runtime::Ref<TextField>& field, const runtime::Ref<text::VorText>& text) {
    if (field) applyTxt(field);
    if (text) applyVor(text);
}

void FontDef::fromStr(const std::string& path, int32_t recursion) {
    // Counts 0 to 3 do their work and 4 returns at once, which bounds the recursion at the end of
    // this method.
    if (recursion > 3) return;
    std::string style = getFontStyle(path);
    setFontStyle(style);

    bool found = false;
    for (auto e : EXTENSIONS) {
        // Both tests must hold: the path names an extension somewhere and is itself a font asset.
        // A bare "fonts/arial" fails the first and goes to the search below.
        if (Str::indexOf(path, e) >= 0 && fontDefHasFont(path)) {
            name = path;
            file = path;
            found = true;
            break;
        }
    }
    if (!found) {
        for (auto e : EXTENSIONS) {
            // The name stays without an extension while the file gets one. Since ".ttf" is tried
            // first, it wins over an ".otf" of the same name. With no match the name keeps its
            // earlier value.
            std::string candidate = path + std::string(e);
            if (fontDefHasFont(candidate)) {
                name = path;
                file = candidate;
                break;
            }
        }
        // Set again because the file may just have changed and fixFontName works on the current
        // one. For "fonts/arialb" the file found is "fonts/arialb.ttf"; its "b" is taken off and,
        // bold being set, put back.
        setFontStyle(style);
        return;
    }

    // The path with its extension is a font: look for the family's plain file.
    std::string base = stripFontExtensions(path).value_or("");
    // A style letter is found only in a text that is not empty, so pop_back has a character to
    // remove. "fonts/arialb.ttf" is stripped to "fonts/arialb" and then to "fonts/arial", and the
    // next round finds "fonts/arial.ttf" if that asset exists.
    if (!getFontStyle(base).empty()) base.pop_back();
    fromStr(base, recursion + 1);
}

std::string FontDef::toString() const {
    // Reads the format directly, since get_size also writes _size and cannot be called from a
    // const method.
    int32_t size = format ? runtime::Num::toInt(format->size.value_or(0)) : _size;
    return "{name:" + name + ",size:" + std::to_string(size) + ",file:" + file + ",extension:" + extension +
           ",format:" + fontDefFormatText(format.get()) + ",border:" + (border ? border->toString() : "null") + "}";
}

runtime::Ref<FontDef> FontDef::copyFromTextField(const runtime::Ref<TextField>& field) {
    auto def = runtime::make<FontDef>("", ".ttf", "");
    auto dtf = field ? field->get_defaultTextFormat() : nullptr;
    if (!dtf) return def;
    // Must run before the attributes are copied: it sets bold and italic from the font's last
    // letter, and the field's own values then replace them.
    def->fromStr(dtf->font.value_or(""));
    auto& f = *def->format;
    f.font = dtf->font;
    f.size = dtf->size;
    f.color = dtf->color;
    f.bold = dtf->bold;
    f.italic = dtf->italic;
    f.underline = dtf->underline;
    f.url = dtf->url;
    f.letterSpacing = dtf->letterSpacing;
    f.leading = dtf->leading;
    f.target = dtf->target;
    f.align = dtf->align;
    return def;
}

runtime::Ref<FontDef> FontDef::copyFromVorText(const runtime::Ref<text::VorText>& text) {
    if (!text) return copyFromTextField(nullptr);
    auto def = copyFromTextField(text->textField);
    // The sprite's font has the last word on the style, because this call sets bold and italic
    // anew after the field's values were copied.
    def->fromStr(text->get_font().value_or(""));
    // The border exists without a check, as construct makes one when none is passed.
    def->border->style = text->get_borderStyle();
    def->border->color = text->get_borderColor();
    def->border->quality = text->get_borderQuality();
    def->border->size = text->get_borderSize();
    return def;
}

runtime::Ref<FontDef> FontDef::fromXML(const runtime::Xml& data) {
    std::string face = U::xml_str(data, "font");
    std::string style = U::xml_str(data, "style");
    // An element without a font skips the look-up and keeps an empty file, which applyVor takes as
    // the default font.
    std::string file = face.empty() ? "" : VorUI::font(face, style);
    int32_t size = VorUI::fontSize(file, U::xml_i(data, "size", 8));
    int32_t color = U::xml_color(data, "color", true, static_cast<int32_t>(0xFFFFFFFFu)).value_or(0);
    // Lower-casing first lets "Center" or "RIGHT" through the exact comparison here and later in
    // applyVor.
    std::string align = Str::toLowerCase(U::xml_str(data, "align"));
    if (align != "center" && align != "justify" && align != "left" && align != "right") align = "left";

    auto def = runtime::make<FontDef>(face, ".ttf", file);
    def->format->color = static_cast<uint32_t>(color);
    def->format->size = size;
    def->format->align = align;
    def->set_size(size);
    // Needs the file from the constructor in place, since it rebuilds that file with the letter
    // for this style.
    def->setFontStyle(style);
    def->border = BorderDef::fromXML(data);
    return def;
}

std::optional<std::string> FontDef::stripFontExtensions(const std::optional<std::string>& str) {
    if (!str) return std::nullopt;
    std::string out = *str;
    for (auto e : EXTENSIONS) out = Str::replace(out, e, "");
    return out;
}

std::string FontDef::getFontExtension(const std::optional<std::string>& str) {
    if (!str) return "";
    // The order of the list decides, not the place in the text: "a.otf.ttf" gives ".ttf".
    for (auto e : EXTENSIONS)
        if (Str::indexOf(*str, e) >= 0) return std::string(e);
    return "";
}

std::string FontDef::getFontStyle(const std::optional<std::string>& str) {
    if (!str) return "";
    std::string base = stripFontExtensions(str).value_or("");
    if (base.empty()) return "";
    // The cast to unsigned char matters: tolower is undefined for a negative char, which a byte
    // outside ASCII can be.
    char last = static_cast<char>(std::tolower(static_cast<unsigned char>(base.back())));
    return (last == 'b' || last == 'i' || last == 'z') ? std::string(1, last) : "";
}

void FontDef::fixFontName() {
    std::string style = getFontStyle(file);
    std::string ext = getFontExtension(file);
    std::string base = stripFontExtensions(file).value_or("");
    // The old letter goes before the new one is added, or "arialb" made bold italic would turn
    // into "arialbz" instead of "arialz".
    if (!style.empty() && !base.empty()) base.pop_back();
    bool bold = format && format->bold.value_or(false);
    bool italic = format && format->italic.value_or(false);
    const char* letter = bold && italic ? "z" : bold ? "b" : italic ? "i" : "";
    file = base + letter + ext;
}

void FontDef::setFontStyle(const std::string& style) {
    // An empty or unknown word leaves both flags false, so it clears an earlier style. Without a
    // format the flags have nowhere to go and the file is rebuilt as the plain one.
    std::string s = Str::toLowerCase(style);
    bool bold = false;
    bool italic = false;
    if (s == "b" || s == "bold") {
        bold = true;
    } else if (s == "all" || s == "bi" || s == "bold-italic" || s == "bolditalic" || s == "both" || s == "ib" ||
               s == "italicbold" || s == "z") {
        bold = true;
        italic = true;
    } else if (s == "i" || s == "italic") {
        italic = true;
    }
    if (format) {
        format->bold = bold;
        format->italic = italic;
    }
    fixFontName();
}

runtime::ClassInfo& FontDef::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.FontDef", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<FontDef>(i)
            .field("name", &FontDef::name)
            .property("size", &FontDef::get_size, &FontDef::set_size, &FontDef::_size)
            .field("extension", &FontDef::extension)
            .field("file", &FontDef::file)
            .field("format", &FontDef::format)
            .field("border", &FontDef::border)
            .field("_size", &FontDef::_size)
            .method("get_size", &FontDef::get_size)
            .method("set_size", &FontDef::set_size)
            .method("clone", &FontDef::clone)
            .method("applyTxt", &FontDef::applyTxt)
            .method("applyVor", &FontDef::applyVor)
            .method("apply", &FontDef::apply)
            .method("fromStr", &FontDef::fromStr)
            .method("fixFontName", &FontDef::fixFontName)
            .method("setFontStyle", &FontDef::setFontStyle)
            .staticMethod("stripFontExtensions", &FontDef::stripFontExtensions)
            .staticMethod("getFontExtension", &FontDef::getFontExtension)
            .staticMethod("getFontStyle", &FontDef::getFontStyle)
            .staticMethod("copyFromTextField", &FontDef::copyFromTextField)
            .staticMethod("copyFromVorText", &FontDef::copyFromVorText)
            .staticProperty("EXTENSIONS", [] {
                std::vector<std::string> out(EXTENSIONS.begin(), EXTENSIONS.end());
                return out;
            });
        // By name the element travels as its access object.
        i.addStaticMethod("fromXML", [](const runtime::Values& a) {
            // A call without an element answers null instead of building a default description.
            auto data = a.empty() ? nullptr : a[0].as<runtime::XmlAccess>();
            return runtime::toValue(data ? fromXML(data->x()) : runtime::Ref<FontDef>());
        });
        i.addMethod("toString", [](runtime::Object& o, const runtime::Values&) {
            return runtime::Value(static_cast<FontDef&>(o).toString());
        });
        i.setFactory([](const runtime::Values& a) -> runtime::Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : runtime::Value(); };
            // A missing argument and an explicit null are treated alike, so a null extension
            // becomes ".ttf", just as when it is left out.
            auto text = [&](std::size_t k, const char* otherwise) {
                return arg(k).isNull() ? std::string(otherwise) : runtime::fromValue<std::string>(arg(k));
            };
            return runtime::make<FontDef>(text(0, ""), text(1, ".ttf"), text(2, ""), arg(3).as<TextFormat>(),
                                          arg(4).as<BorderDef>());
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
