#include "platform/text/GlyphFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <list>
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
    struct Entry;
    // The kept images of every face, most recently drawn or used first, and what they take.
    struct Kept {
        std::list<std::pair<Impl*, char32_t>> order;
        std::size_t bytes = 0;
        std::size_t budget = kDefaultCoverageBudget;
        uint64_t drawn = 0;
    };
    // Never destroyed: faces held by other statics close at exit, after this would be gone.
    static Kept& kept() {
        static Kept* k = new Kept;
        return *k;
    }

    struct Entry {
        bool provided = false;
        bool rendered = false;
        Metrics metrics;
        Coverage coverage;
        // Its place in kept().order while its image is kept.
        std::list<std::pair<Impl*, char32_t>>::iterator place;
    };

    Bytes bytes;
    TTF_Font* font = nullptr;
    int32_t size = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    std::unordered_map<char32_t, Entry> glyphs;
    std::unordered_map<uint64_t, int32_t> kerning;

    ~Impl() {
        for (auto& [code, e] : glyphs)
            if (e.rendered && !e.coverage.alpha.empty()) forget(e);
        if (font) TTF_CloseFont(font);
    }

    static std::size_t cost(const Entry& e) { return e.coverage.alpha.size() + kEntryBytes; }

    // Takes the entry's image out of the kept ones; it is drawn again when next asked for.
    static void forget(Entry& e) {
        Kept& k = kept();
        k.bytes -= cost(e);
        k.order.erase(e.place);
        e.coverage = Coverage{};
        e.rendered = false;
    }

    // Lets go of the images used longest ago until they fit, keeping at least `keep` of them.
    static void fit(std::size_t keep) {
        Kept& k = kept();
        while (k.bytes > k.budget && k.order.size() > keep) {
            auto [face, code] = k.order.back();
            forget(face->glyphs.find(code)->second);
        }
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

    // The glyph's image, cut to the rows and columns that hold ink (nothing for a glyph without
    // any).
    Coverage draw(const Entry& e, char32_t code) {
        ++kept().drawn;
        Coverage c;
        SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, Uint32(code), SDL_Color{255, 255, 255, 255});
        // The back end keeps every glyph it drew, image included, until its cache is flushed,
        // which a hinting set again does: the face's images are the budget's alone.
        TTF_SetFontHinting(font, TTF_GetFontHinting(font));
        if (!drawn) return c;
        SDL_Surface* surface = drawn->format->format == SDL_PIXELFORMAT_ARGB8888
                                   ? drawn
                                   : SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
        if (surface && SDL_LockSurface(surface) == 0) {
            auto alphaAt = [&](int x, int y) {
                auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                              std::ptrdiff_t(y) * surface->pitch);
                return uint8_t(row[x] >> 24);
            };
            int x0 = surface->w, x1 = -1, y0 = surface->h, y1 = -1;
            for (int y = 0; y < surface->h; ++y)
                for (int x = 0; x < surface->w; ++x)
                    if (alphaAt(x, y)) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
            if (x1 >= 0) {
                // The back end's glyph image starts at the pen or at the glyph's left edge when
                // that lies further left, and at the line's top, or at the glyph's top when that
                // rises above it.
                c.left = std::min(0, e.metrics.minX) + x0;
                c.top = -std::max(ascent, e.metrics.maxY) + y0;
                c.width = x1 - x0 + 1;
                c.height = y1 - y0 + 1;
                c.alpha.resize(std::size_t(c.width) * std::size_t(c.height));
                for (int y = 0; y < c.height; ++y)
                    for (int x = 0; x < c.width; ++x)
                        c.alpha[std::size_t(y) * std::size_t(c.width) + std::size_t(x)] = alphaAt(x0 + x, y0 + y);
            }
            SDL_UnlockSurface(surface);
        }
        if (surface && surface != drawn) SDL_FreeSurface(surface);
        SDL_FreeSurface(drawn);
        return c;
    }

    const Coverage& coverage(char32_t code) {
        Entry& e = entry(code);
        Kept& k = kept();
        if (e.rendered) {
            if (!e.coverage.alpha.empty()) k.order.splice(k.order.begin(), k.order, e.place);
            return e.coverage;
        }
        e.coverage = draw(e, code);
        e.rendered = true;
        if (e.coverage.alpha.empty()) return e.coverage;  // nothing kept
        e.place = k.order.emplace(k.order.begin(), this, code);
        k.bytes += cost(e);
        fit(1);
        return e.coverage;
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

const GlyphFont::Coverage& GlyphFont::coverage(char32_t code) { return impl_->coverage(code); }

GlyphFont::Coverage GlyphFont::drawnAfresh(char32_t code) { return impl_->draw(impl_->entry(code), code); }

std::size_t GlyphFont::coverageBudget() { return Impl::kept().budget; }

void GlyphFont::setCoverageBudget(std::size_t bytes) {
    Impl::kept().budget = bytes;
    Impl::fit(0);
}

std::size_t GlyphFont::coverageBytes() { return Impl::kept().bytes; }

uint64_t GlyphFont::glyphsDrawn() { return Impl::kept().drawn; }

}  // namespace platform::text
