#include "platform/text/GlyphFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <unordered_map>

namespace platform::text {

namespace {

bool ensureTtf() {
    static bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}

TTF_Font* openFace(const GlyphFont::Bytes& bytes, int32_t pixelSize) {
    if (!bytes || bytes->empty() || !ensureTtf()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    if (!rw) return nullptr;
    return TTF_OpenFontRW(rw, 1, pixelSize);
}

bool hasWord(const std::string& text, const char* word) {
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return s;
    };
    return lower(text).find(word) != std::string::npos;
}

}  // namespace

struct GlyphFont::Impl {
    struct Entry {
        bool provided = false;
        bool rendered = false;
        Metrics metrics;
        Coverage coverage;
    };

    Bytes bytes;
    TTF_Font* font = nullptr;
    int32_t size = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    std::unordered_map<char32_t, Entry> glyphs;
    std::unordered_map<uint64_t, int32_t> kerning;

    ~Impl() {
        if (font) TTF_CloseFont(font);
    }

    Entry& entry(char32_t code) {
        auto [it, added] = glyphs.try_emplace(code);
        if (added) {
            Entry& e = it->second;
            e.provided = TTF_GlyphIsProvided32(font, Uint32(code)) != 0;
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(font, Uint32(code), &minx, &maxx, &miny, &maxy, &advance) == 0)
                e.metrics = {advance, minx, maxx, miny, maxy};
        }
        return it->second;
    }

    void render(Entry& e, char32_t code) {
        e.rendered = true;
        SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, Uint32(code), SDL_Color{255, 255, 255, 255});
        if (!drawn) return;
        SDL_Surface* surface = drawn->format->format == SDL_PIXELFORMAT_ARGB8888
                                   ? drawn
                                   : SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
        if (surface && SDL_LockSurface(surface) == 0) {
            Coverage& c = e.coverage;
            c.width = surface->w;
            c.height = surface->h;
            // The back end's glyph image starts at the pen or at the glyph's left edge when that
            // lies further left, and at the line's top, or at the glyph's top when that rises
            // above it.
            c.left = std::min(0, e.metrics.minX);
            c.top = -std::max(ascent, e.metrics.maxY);
            c.alpha.resize(std::size_t(c.width) * std::size_t(c.height));
            bool ink = false;
            for (int y = 0; y < c.height; ++y) {
                auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                              std::ptrdiff_t(y) * surface->pitch);
                for (int x = 0; x < c.width; ++x) {
                    uint8_t a = uint8_t(row[x] >> 24);
                    c.alpha[std::size_t(y) * std::size_t(c.width) + std::size_t(x)] = a;
                    ink = ink || a != 0;
                }
            }
            SDL_UnlockSurface(surface);
            if (!ink) c = Coverage{};
        }
        if (surface && surface != drawn) SDL_FreeSurface(surface);
        SDL_FreeSurface(drawn);
    }
};

GlyphFont::GlyphFont() : impl_(std::make_unique<Impl>()) {}
GlyphFont::~GlyphFont() = default;

std::optional<GlyphFont::FaceInfo> GlyphFont::describe(const Bytes& bytes) {
    TTF_Font* font = openFace(bytes, 12);
    if (!font) return std::nullopt;
    FaceInfo info;
    if (const char* family = TTF_FontFaceFamilyName(font)) info.family = family;
    if (const char* style = TTF_FontFaceStyleName(font)) info.style = style;
    TTF_CloseFont(font);
    info.bold = hasWord(info.style, "bold");
    info.italic = hasWord(info.style, "italic") || hasWord(info.style, "oblique");
    return info;
}

std::shared_ptr<GlyphFont> GlyphFont::open(Bytes bytes, int32_t pixelSize, bool syntheticBold,
                                           bool syntheticItalic) {
    pixelSize = std::max(pixelSize, 1);
    TTF_Font* font = openFace(bytes, pixelSize);
    if (!font) return nullptr;
    int style = (syntheticBold ? TTF_STYLE_BOLD : 0) | (syntheticItalic ? TTF_STYLE_ITALIC : 0);
    TTF_SetFontStyle(font, style);
    std::shared_ptr<GlyphFont> g(new GlyphFont());
    g->impl_->bytes = std::move(bytes);
    g->impl_->font = font;
    g->impl_->size = pixelSize;
    g->impl_->ascent = TTF_FontAscent(font);
    g->impl_->descent = std::max(0, -TTF_FontDescent(font));
    return g;
}

int32_t GlyphFont::pixelSize() const { return impl_->size; }
int32_t GlyphFont::ascent() const { return impl_->ascent; }
int32_t GlyphFont::descent() const { return impl_->descent; }

bool GlyphFont::hasGlyph(char32_t code) { return impl_->entry(code).provided; }

const GlyphFont::Metrics& GlyphFont::metrics(char32_t code) { return impl_->entry(code).metrics; }

int32_t GlyphFont::kerning(char32_t previous, char32_t code) {
    uint64_t key = (uint64_t(previous) << 32) | uint64_t(code);
    auto [it, added] = impl_->kerning.try_emplace(key, 0);
    if (added) it->second = TTF_GetFontKerningSizeGlyphs32(impl_->font, Uint32(previous), Uint32(code));
    return it->second;
}

const GlyphFont::Coverage& GlyphFont::coverage(char32_t code) {
    Impl::Entry& e = impl_->entry(code);
    if (!e.rendered) impl_->render(e, code);
    return e.coverage;
}

}  // namespace platform::text
