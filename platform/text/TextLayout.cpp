/*
 * Turns formatted text into positioned lines and glyphs, and measures prefixes of the text from
 * the same data. run() works in stages: it finds a font and advance for the characters, cuts
 * paragraphs into lines, settles the box width, then places lines and glyphs, because alignment
 * needs the final width. It leaves the advances behind, and prefixWidths() repeats only the
 * wrapping over them, so that must be given the text, formats and box of the latest run(). Both
 * methods hold the wrap rules, which have to change together.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphFont.h"
#include "platform/text/TextFormatAlign.h"

namespace platform::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Slack for sums of fractional advances: a line that passes the limit by less than this still
// fits, and 12.0000000001 rounds up to 12, not 13.
constexpr double kEpsilon = 1e-9;

bool isBreak(char32_t c) { return c == U'\n' || c == U'\r'; }
bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Whole pixels, without letting rounding noise add one.
double wholeUp(double v) { return std::max(0.0, std::ceil(v - kEpsilon)); }

// Where a line of a paragraph starts, past the gutter.
double textLayoutLineStart(const CharFormat& pf, bool first) {
    return pf.leftMargin + pf.blockIndent + (first ? pf.indent : 0.0);
}

}  // namespace

// One entry per character of the text, breaks included. Breaks, tabs and control characters keep a
// null font, so nothing kerns with them.
struct TextLayout::Measured {
    char32_t code = 0;  // what is drawn
    double advance = 0;
    double bare = 0;  // the advance before the kerning with the next character
    GlyphFont* font = nullptr;
    int32_t ascent = 0;
    int32_t descent = 0;
};

namespace {
// A running total over the layouts of all objects, raised by run() alone; relaxed order is enough
// because no other data depends on it.
std::atomic<uint64_t> textLayoutCharacters{0};
}  // namespace

uint64_t TextLayout::charactersLaidOut() { return textLayoutCharacters.load(std::memory_order_relaxed); }

int32_t TextLayout::pixelSize(double size) {
    // NaN has to be caught first, since clamp would pass it on to lround. Otherwise 12.5 gives 13,
    // 0 gives 1 and infinity gives 1000.
    if (std::isnan(size)) return 12;
    return int32_t(std::lround(std::clamp(size, 1.0, 1000.0)));
}

int32_t TextLayout::lineOf(int32_t index) const {
    for (std::size_t k = 0; k + 1 < lines_.size(); ++k) {
        const auto& line = lines_[k];
        if (index < line.end || (index == line.end && lines_[k + 1].begin > line.end)) return int32_t(k);
    }
    return lines_.empty() ? 0 : int32_t(lines_.size()) - 1;
}

void TextLayout::run(std::u32string_view text, std::span<const CharFormat* const> formats,
                     const CharFormat& emptyFormat, const Box& box) {
    lines_.clear();
    glyphs_.clear();
    faces_.clear();
    // The shorter of the two sets the length, so neither is read past its end.
    const int32_t n = int32_t(std::min(text.size(), formats.size()));
    textLayoutCharacters.fetch_add(uint64_t(n), std::memory_order_relaxed);

    struct Faces {
        GlyphFont* primary = nullptr;
        GlyphFont* fallback = nullptr;
        int32_t size = 12;
    };
    std::map<std::tuple<std::string, int32_t, bool, bool>, Faces> faceCache;
    // Faces are held once each in faces_, which owns them; the bare pointers in the glyphs stay
    // good until the next run() clears both.
    auto keep = [&](std::shared_ptr<GlyphFont> f) -> GlyphFont* {
        if (!f) return nullptr;
        for (const auto& held : faces_)
            if (held == f) return held.get();
        faces_.push_back(std::move(f));
        return faces_.back().get();
    };
    const CharFormat* lastFormat = nullptr;
    Faces lastFaces;
    auto facesOf = [&](const CharFormat& f) -> Faces {
        // Neighbouring characters often share one format object, so comparing addresses spares
        // building a key with a string copy.
        if (&f == lastFormat) return lastFaces;
        int32_t px = pixelSize(f.size);
        auto key = std::make_tuple(f.font, px, f.bold, f.italic);
        auto it = faceCache.find(key);
        if (it == faceCache.end()) {
            Faces faces{keep(FontRegistry::face(f.font, px, f.bold, f.italic)),
                        keep(FontRegistry::fallback(px, f.bold, f.italic)), px};
            it = faceCache.emplace(std::move(key), faces).first;
        }
        lastFormat = &f;
        lastFaces = it->second;
        return lastFaces;
    };
    // Line height comes from the primary font even where a glyph is drawn from the fallback, so a
    // substituted character does not shift the line. Without a primary font the pixel size serves
    // as the ascent.
    auto vertical = [](const Faces& faces, int32_t& ascent, int32_t& descent) {
        ascent = faces.primary ? faces.primary->ascent() : faces.size;
        descent = faces.primary ? faces.primary->descent() : 0;
    };

    // Advances, with kerning folded into the advance of the first glyph of each pair.
    std::vector<Measured> m(std::size_t(n > 0 ? n : 0));
    int32_t previous = -1;
    for (int32_t i = 0; i < n; ++i) {
        const char32_t c = text[std::size_t(i)];
        Measured& mi = m[std::size_t(i)];
        if (isBreak(c)) {
            // Kerning must not reach across a break into the next paragraph.
            previous = -1;
            continue;
        }
        const CharFormat& f = *formats[std::size_t(i)];
        Faces faces = facesOf(f);
        vertical(faces, mi.ascent, mi.descent);
        const char32_t code = box.password ? U'*' : c;
        if (code == U'\t') {
            // A tab is as wide as four spaces of its font.
            mi.code = code;
            mi.advance = faces.primary ? 4.0 * faces.primary->metrics(U' ').advance : 0.0;
        } else if (code < 0x20 || code == 0x7F) {
            // Control characters have no glyph and no width of their own; only letter spacing is
            // added below.
            mi.code = code;
        } else {
            GlyphFont* g = faces.primary;
            mi.code = code;
            // Order of choice: the primary font, the fallback, then the fallback's replacement
            // character. If none has a glyph, the primary font stays with the original code.
            if (!g || !g->hasGlyph(code)) {
                if (faces.fallback && faces.fallback->hasGlyph(code)) {
                    g = faces.fallback;
                } else if (faces.fallback && faces.fallback->hasGlyph(kReplacement)) {
                    g = faces.fallback;
                    mi.code = kReplacement;
                }
            }
            mi.font = g;
            if (g) {
                mi.advance = g->metrics(mi.code).advance;
                // Both glyphs must come from the same face. With an advance of 10 and a kerning of
                // -1, the earlier character's advance becomes 9 while its bare one stays 10.
                if (f.kerning && previous >= 0 && m[std::size_t(previous)].font == g)
                    m[std::size_t(previous)].advance += g->kerning(m[std::size_t(previous)].code, mi.code);
            }
        }
        mi.advance += f.letterSpacing;
        // Taken before the next character can add its kerning, so this is the width the character
        // has as the last of a prefix.
        mi.bare = mi.advance;
        previous = i;
    }
    advances_.resize(m.size());
    bareAdvances_.resize(m.size());
    for (std::size_t i = 0; i < m.size(); ++i) {
        advances_[i] = m[i].advance;
        bareAdvances_[i] = m[i].bare;
    }

    // A line that is cut but not yet placed. The paragraph pointer refers to the caller's formats
    // and is used only within this call.
    struct Pending {
        TextLayoutLine line;
        const CharFormat* paragraph;
        bool first;
        bool last;
        int32_t visibleEnd;
    };
    std::vector<Pending> pending;
    auto lineStart = textLayoutLineStart;
    auto emit = [&](int32_t begin, int32_t end, const CharFormat& pf, bool first, bool last) {
        Pending p{{}, &pf, first, last, end};
        p.line.begin = begin;
        p.line.end = end;
        // Spaces at a wrap hang past the edge and count for neither width nor alignment; at a
        // paragraph's end they do count.
        if (!last)
            while (p.visibleEnd > begin && isSpace(text[std::size_t(p.visibleEnd - 1)])) --p.visibleEnd;
        for (int32_t i = begin; i < p.visibleEnd; ++i) p.line.width += m[std::size_t(i)].advance;
        // An empty line has no characters to take its height from, so the paragraph's format
        // supplies it.
        if (begin == end) {
            vertical(facesOf(pf), p.line.ascent, p.line.descent);
        } else {
            for (int32_t i = begin; i < end; ++i) {
                p.line.ascent = std::max(p.line.ascent, m[std::size_t(i)].ascent);
                p.line.descent = std::max(p.line.descent, m[std::size_t(i)].descent);
            }
        }
        p.line.leading = pf.leading;
        pending.push_back(p);
    };

    const double wrapSpace = box.width - 2 * kGutter;
    int32_t pb = 0;
    while (true) {
        int32_t pe = pb;
        while (pe < n && !isBreak(text[std::size_t(pe)])) ++pe;
        // Paragraph attributes come from its first character, which for an empty paragraph is its
        // own break. After a final break the last character's format is used, and for empty text
        // the given one.
        const CharFormat& pf = pb < n ? *formats[std::size_t(pb)]
                                      : (n > 0 ? *formats[std::size_t(n - 1)] : emptyFormat);
        int32_t start = pb;
        bool first = true;
        while (true) {
            if (!box.wordWrap) {
                emit(start, pe, pf, first, true);
                break;
            }
            const double avail = wrapSpace - lineStart(pf, first) - pf.rightMargin;
            double x = 0;
            int32_t lastBreak = -1;
            int32_t i = start;
            for (; i < pe; ++i) {
                const double adv = m[std::size_t(i)].advance;
                // A space never causes a wrap, even past the edge; it only marks the place after
                // it as a possible cut.
                if (isSpace(text[std::size_t(i)])) {
                    x += adv;
                    lastBreak = i + 1;
                    continue;
                }
                // The first character of a line is placed however narrow the space is, so each
                // line takes at least one and the loop ends.
                if (i > start && x + adv > avail + kEpsilon) break;
                x += adv;
            }
            if (i == pe) {
                emit(start, pe, pf, first, true);
                break;
            }
            const int32_t cut = lastBreak > start ? lastBreak : i;
            emit(start, cut, pf, first, false);
            start = cut;
            first = false;
        }
        // Checked after emitting, so empty text still gets one line and text ending in a break
        // gets an empty last line.
        if (pe >= n) break;
        pb = pe + 1;
        // A carriage return with a line feed after it is one break, not two.
        if (text[std::size_t(pe)] == U'\r' && pb < n && text[std::size_t(pb)] == U'\n') ++pb;
        if (pb > n) break;
    }

    boxWidth_ = box.width;
    double widest = 0;
    for (const auto& p : pending) widest = std::max(widest, p.line.width);
    // The widest line with its indents and margins sets the box: a line of 80 with margins of 5 on
    // both sides needs 90 plus the two gutters.
    if (box.autoWidth) {
        double need = 0;
        for (const auto& p : pending)
            need = std::max(need, p.line.width + lineStart(*p.paragraph, p.first) + p.paragraph->rightMargin);
        boxWidth_ = wholeUp(need) + 2 * kGutter;
    }

    double top = kGutter;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        Pending& p = pending[k];
        const CharFormat& pf = *p.paragraph;
        TextLayoutLine& line = p.line;
        const double left = kGutter + lineStart(pf, p.first);
        const double avail = boxWidth_ - 2 * kGutter - lineStart(pf, p.first) - pf.rightMargin;
        // A line wider than its space gets no negative offset; it starts at the left and runs over
        // on the right.
        const double extra = std::max(0.0, avail - line.width);
        double offset = 0, perSpace = 0;
        if (pf.align == TextFormatAlign::CENTER) {
            // Rounded down so that centring adds whole pixels: 15 spare pixels shift the line by
            // 7.
            offset = std::floor(extra / 2);
        } else if (pf.align == TextFormatAlign::RIGHT || pf.align == TextFormatAlign::END) {
            offset = extra;
        } else if (pf.align == TextFormatAlign::JUSTIFY && !p.last) {
            // Spare width is shared among the visible spaces, 12 pixels over 3 spaces adding 4 to
            // each. A paragraph's last line is not stretched.
            int32_t spaces = 0;
            for (int32_t i = line.begin; i < p.visibleEnd; ++i) spaces += isSpace(text[std::size_t(i)]);
            if (spaces > 0) perSpace = extra / spaces;
        }
        line.x = left + offset;
        line.top = top;
        top += line.height();
        double x = line.x;
        // Runs to the line's end, so hanging spaces get glyph entries too, while breaks lie
        // outside the line and get none.
        for (int32_t i = line.begin; i < line.end; ++i) {
            const Measured& mi = m[std::size_t(i)];
            const CharFormat& f = *formats[std::size_t(i)];
            glyphs_.push_back({i, mi.code, int32_t(k), x, mi.advance, mi.font, f.color, f.underline});
            x += mi.advance;
            // Widens the gap after the space without changing the advance stored in its glyph.
            if (perSpace != 0 && i < p.visibleEnd && isSpace(text[std::size_t(i)])) x += perSpace;
        }
        lines_.push_back(line);
    }

    textWidth_ = wholeUp(widest);
    // Empty text measures 0 high although it has a line; otherwise the leading below the last line
    // is left out.
    textHeight_ = 0;
    if (n > 0) {
        double h = 0;
        for (const auto& line : lines_) h += line.height();
        textHeight_ = wholeUp(h - lines_.back().leading);
    }
}

std::vector<double> TextLayout::prefixWidths(std::u32string_view text, std::span<const CharFormat* const> formats,
                                          const Box& box, int32_t from) const {
    // Guards the array bounds only; equal lengths do not show that the advances belong to this
    // text.
    const int32_t n = int32_t(std::min({text.size(), formats.size(), advances_.size()}));
    from = std::clamp(from, 0, n);
    std::vector<double> out;
    out.reserve(std::size_t(n - from));
    const double wrapSpace = box.width - 2 * kGutter;

    // The greedy wrap of run(), one character at a time: the line being filled, its width so
    // far, and the width it would have if cut at its last run of spaces.
    struct Scan {
        int32_t start = 0;
        bool first = true;
        double x = 0;
        int32_t lastBreak = -1;
        double breakWidth = 0;
        int32_t next = 0;  // the next character to place
    };
    // The widest line that no later character changes any more.
    double widest = 0;
    int32_t pb = 0;
    while (pb < n) {
        int32_t pe = pb;
        while (pe < n && !isBreak(text[std::size_t(pe)])) ++pe;
        const CharFormat& pf = *formats[std::size_t(pb)];
        const double availFirst = wrapSpace - textLayoutLineStart(pf, true) - pf.rightMargin;
        const double availRest = wrapSpace - textLayoutLineStart(pf, false) - pf.rightMargin;
        // Places the characters up to `last`, the last of them with `lastAdvance`; a line cut
        // starts again at the cut, as run() scans it again.
        auto place = [&](Scan& s, double& wide, int32_t last, double lastAdvance) {
            // A cut moves next back to the start of the carried word, so those characters are
            // placed again on the new line.
            while (s.next <= last) {
                const int32_t i = s.next;
                const double adv = i == last ? lastAdvance : advances_[std::size_t(i)];
                if (isSpace(text[std::size_t(i)])) {
                    // Noted at the first space of a run, so the width kept for a cut leaves out
                    // the whole run, as run() trims it.
                    if (i == s.start || !isSpace(text[std::size_t(i - 1)])) s.breakWidth = s.x;
                    s.x += adv;
                    s.lastBreak = i + 1;
                    ++s.next;
                    continue;
                }
                const double avail = s.first ? availFirst : availRest;
                // Without word wrap this is never true and the paragraph stays one line.
                if (box.wordWrap && i > s.start && s.x + adv > avail + kEpsilon) {
                    const bool atSpaces = s.lastBreak > s.start;
                    wide = std::max(wide, atSpaces ? s.breakWidth : s.x);
                    const int32_t cut = atSpaces ? s.lastBreak : i;
                    s = Scan{cut, false, 0, -1, 0, cut};
                    continue;
                }
                s.x += adv;
                ++s.next;
            }
        };
        Scan s{pb, true, 0, -1, 0, pb};
        for (int32_t k = pb; k < pe; ++k) {
            // Each prefix is finished on a copy, because its last character may wrap with the bare
            // advance where the kerned one would still fit. For "ab c" in the example of run(), c
            // wraps, leaving 20 as the widest line and 10 in the new one, so the result is 20.
            if (k >= from) {
                // The prefix ending at k: its last character without a kerning pair.
                Scan t = s;
                double wide = widest;
                place(t, wide, k, bareAdvances_[std::size_t(k)]);
                out.push_back(wholeUp(std::max(wide, t.x)));
            }
            place(s, widest, k, advances_[std::size_t(k)]);
        }
        // The paragraph's last line is final now, and its trailing spaces count.
        widest = std::max(widest, s.x);
        if (pe >= n) break;
        // A prefix ending in the break ends with an empty line.
        int32_t next = pe + 1;
        if (text[std::size_t(pe)] == U'\r' && next < n && text[std::size_t(next)] == U'\n') ++next;
        // A two-character break yields two elements of equal width, keeping one result per
        // character.
        for (int32_t k = pe; k < next; ++k)
            if (k >= from) out.push_back(wholeUp(widest));
        pb = next;
    }
    return out;
}

}  // namespace platform::text
