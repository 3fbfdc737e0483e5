/*
 * Loads font data from a file or an embedded resource, derives name, style and type from it, and
 * makes it reachable by family name. Two stores are involved: FontRegistry holds the bytes that
 * text is drawn with, while a list here holds the Font objects that enumerateFonts returns.
 * Registering a class feeds both, whereas registering raw bytes or constructing from a file
 * touches the registry alone.
 */
#include "platform/text/Font.h"

#include "platform/text/FontRegistry.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Resources.h"
#include "runtime/Str.h"
#include "runtime/Trace.h"

namespace platform::text {

namespace {

std::vector<runtime::Ref<Font>>& registeredFonts() {
    static std::vector<runtime::Ref<Font>> fonts;
    return fonts;
}

// The class's own "resourceName", or the nearest base class's (a subclass that only renames
// an embedded font keeps its base's bytes).
const runtime::ClassInfo::StaticMember* resourceNameOf(const runtime::ClassInfo& info) {
    for (const runtime::ClassInfo* c = &info; c; c = c->parent())
        if (const auto* s = c->findStatic("resourceName")) return s;
    return nullptr;
}

}  // namespace

runtime::ClassInfo& Font::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.text.Font", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<Font>(i)
            .property("fontName", &Font::get_fontName, &Font::set_fontName)
            .property("fontStyle", &Font::get_fontStyle, &Font::set_fontStyle)
            .property("fontType", &Font::get_fontType, &Font::set_fontType)
            .staticMethod("enumerateFonts", +[](bool device) { return Font::enumerateFonts(device); })
            .constructor<std::string, std::optional<FontStyle>, std::optional<FontType>>();
        return i;
    }();
    return info;
}

void Font::construct(const std::string& fileName, std::optional<FontStyle> style,
                     std::optional<FontType> type) {
    bool fromFile = !fileName.empty();
    std::string unread;
    if (fromFile) {
        bytes_ = FontRegistry::readFile(fileName, &unread);
    } else if (const auto* resource = resourceNameOf(classInfo())) {
        // A resourceName that is not a string leaves found false, so the font simply ends up
        // without bytes.
        runtime::Value name = resource->get();
        bool found = false;
        auto data = name.isString() ? runtime::Resources::find(name.asString(), &found)
                                    : std::span<const unsigned char>{};
        if (found) bytes_ = std::make_shared<const std::vector<uint8_t>>(data.begin(), data.end());
    }
    std::optional<GlyphFont::FaceInfo> face;
    if (bytes_) face = GlyphFont::describe(bytes_);
    if (fromFile && bytes_ && !face) unread = "it is not a font the rasteriser reads";
    // From here on, bytes_ being set means the data could be described as a font; the type and the
    // registration below rely on that.
    if (!face) bytes_.reset();
    // Only the file path fills unread, so a missing or unreadable embedded resource gives no
    // warning.
    if (!unread.empty())
        runtime::Trace::trace(runtime::Value("Warning: could not load the font \"" + fileName + "\" (" + unread + ")"),
                              {"platform/text/Font.cpp", __LINE__, "Font", "new", {}});
    if (face) {
        fontName_ = FontRegistry::fullName(*face);
        fontStyle_ = fontStyleOf(face->bold, face->italic);
    }
    // This must come after the style read from the data, which it overrides, and before
    // registration, which files the bytes under the final style.
    if (style) fontStyle_ = *style;
    fontType_ = type ? *type : (bytes_ ? FontType::EMBEDDED : FontType::DEVICE);
    if (fromFile && bytes_) {
        // Text fields name fonts by family, so a font file becomes reachable by its name (and
        // by its path) unless a registered font already has that name.
        if (!FontRegistry::registered(fontName_, fontStyle_)) FontRegistry::add(fontName_, bytes_, fontStyle_);
        // FontRegistry::face tries registered families before files named by path, so a text
        // naming this path gets these bytes without another read.
        if (!FontRegistry::registered(fileName, fontStyle_)) FontRegistry::add(fileName, bytes_, fontStyle_);
    }
}

bool Font::hasGlyphs(const std::string& text) const {
    if (!bytes_) return false;
    // The size of 12 is arbitrary, as only the presence of glyphs is asked. For empty text the
    // answer is true once the face opens.
    auto face = GlyphFont::open(bytes_, 12, false, false);
    if (!face) return false;
    // The loop has no increment of its own because decode moves i past each character.
    for (std::size_t i = 0; i < text.size();)
        if (!face->hasGlyph(char32_t(runtime::Str::decode(text, i)))) return false;
    return true;
}

void Font::registerFont(const runtime::ClassInfo& fontClass) {
    auto font = runtime::cast<Font>(fontClass.canCreate() ? fontClass.create({}) : nullptr);
    if (!font) throw runtime::Error("Cannot register a font of class " + fontClass.name());
    // The name is read after create has run construct, so a name set in a subclass's construct is
    // the one registered. A font without bytes skips the registry but still joins the list.
    if (font->bytes_) FontRegistry::add(font->fontName_, font->bytes_, font->fontStyle_);
    auto& fonts = registeredFonts();
    // An earlier entry with the same name and style is dropped first, so registering a class twice
    // leaves one entry, now at the end.
    std::erase_if(fonts, [&](const runtime::Ref<Font>& f) {
        return f->fontName_ == font->fontName_ && f->fontStyle_ == font->fontStyle_;
    });
    fonts.push_back(font);
}

void Font::registerFont(const std::string& family, std::span<const uint8_t> bytes,
                        std::optional<FontStyle> style) {
    // The bytes are copied into shared storage because the registry keeps them after the caller's
    // span may be gone.
    auto data = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    auto face = GlyphFont::describe(data);
    if (!face) throw runtime::Error("Not a font the platform can read: " + family);
    FontRegistry::add(family, data, style ? *style : fontStyleOf(face->bold, face->italic));
}

// The argument is ignored, and the caller gets a copy of the list, though its Refs point to the
// same Font objects.
std::vector<runtime::Ref<Font>> Font::enumerateFonts(bool) { return registeredFonts(); }

void Font::reset() {
    registeredFonts().clear();
    FontRegistry::reset();
}

}  // namespace platform::text
