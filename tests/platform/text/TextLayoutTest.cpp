/*
 * Lays out short texts in boxes of chosen sizes and checks line breaks, positions and measures
 * against sums of known glyph advances. The lay() helpers give every character a format, run the
 * layout and return it with the text of each line, so a test can compare both. The fixture
 * registers the fonts before each test and resets them afterwards, because the expected numbers
 * hold only for those fonts. The last test works differently: it compares the widths computed for
 * all prefixes at once with those of separate layouts of each prefix.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/text/CharFormat.h"
#include "platform/text/Font.h"
#include "platform/text/GlyphFont.h"
#include "platform/text/TextLayout.h"
#include "runtime/Resources.h"

using platform::text::CharFormat;
using platform::text::Font;
using platform::text::TextLayout;

namespace {

// The embedded Pixel Small at 12 px: every glyph advances 9 px; ascent 11, descent 3.
constexpr double kLayoutMono = 9;
// Ascent plus descent, 11 + 3. Without leading, line k therefore starts 14k below the top gutter.
constexpr double kLayoutLine = 14;

CharFormat mono(const std::string& align = "left") {
    CharFormat f;
    f.font = "Pixel Small";
    f.size = 12;
    f.align = align;
    return f;
}

// The two lists run in parallel: lines[i] is the text of layout.lines()[i], with its trailing
// spaces but without the break characters.
struct Laid {
    TextLayout layout;
    std::vector<std::string> lines;
};

// The layout takes one format pointer per character. These point into perChar, which must stay
// alive and must not be resized while run() works.
Laid lay(const std::u32string& text, const std::vector<CharFormat>& perChar, double width, bool wrap) {
    std::vector<const CharFormat*> formats;
    for (const auto& f : perChar) formats.push_back(&f);
    Laid out;
    TextLayout::Box box;
    box.width = width;
    box.wordWrap = wrap;
    // An empty text has no character to bring a format, so run() is also given this one. Being
    // static, it outlives the returned layout.
    static const CharFormat empty = mono();
    out.layout.run(text, formats, empty, box);
    for (const auto& line : out.layout.lines()) {
        std::string s;
        // The end index is exclusive. The cast keeps one byte per character, so the copied lines
        // are only meaningful for ASCII texts.
        for (int32_t i = line.begin; i < line.end; ++i) s += char(text[std::size_t(i)]);
        out.lines.push_back(s);
    }
    return out;
}

// Gives each character its own copy of the format, line breaks included; an empty text gets an
// empty list.
Laid lay(const std::u32string& text, const CharFormat& f, double width, bool wrap) {
    return lay(text, std::vector<CharFormat>(text.size(), f), width, wrap);
}

class TextLayoutTest : public ::testing::Test {
protected:
    // Runs before every test, since TearDown() resets the fonts. The embedded resources go first
    // because the font file is then fetched by name from Resources.
    void SetUp() override {
        assets::registerEmbeddedResources();  // the fallback font
        Font::registerFont("Pixel Small",
                           runtime::Resources::require("voruda/fonts/pixelsmall.ttf"));
    }
    void TearDown() override { Font::reset(); }
};

}  // namespace

TEST_F(TextLayoutTest, BreaksLinesAndMeasures) {
    constexpr double kFive = 4 + 5 * kLayoutMono;  // the gutters and five characters
    // The expected width is that of the widest line. Spaces hanging at a wrap do not count, so
    // "abc " measures 27 and not 36, while those on the last line do.
    struct Case {
        const char* name;
        std::u32string text;
        double width;
        bool wrap;
        std::vector<std::string> lines;
        double textWidth;
        double textHeight;
    } cases[] = {
        {"one line", U"abc", 100, false, {"abc"}, 3 * kLayoutMono, kLayoutLine},
        {"no wrap overflows", U"abc def ghi", 20, false, {"abc def ghi"}, 11 * kLayoutMono, kLayoutLine},
        // Room for five characters.
        {"wrap at the space", U"abc def", kFive, true, {"abc ", "def"}, 3 * kLayoutMono, 2 * kLayoutLine},
        {"spaces hang past the edge", U"abcde   fg", kFive, true, {"abcde   ", "fg"}, 5 * kLayoutMono,
         2 * kLayoutLine},
        {"long word breaks", U"abcdefghij", kFive, true, {"abcde", "fghij"}, 5 * kLayoutMono, 2 * kLayoutLine},
        {"long word after a space", U"ab cdefghijk", kFive, true, {"ab ", "cdefg", "hijk"}, 5 * kLayoutMono,
         3 * kLayoutLine},
        {"no room at all: a character a line", U"abc", 0, true, {"a", "b", "c"}, kLayoutMono, 3 * kLayoutLine},
        {"paragraphs", U"ab\ncd\rx", 100, false, {"ab", "cd", "x"}, 2 * kLayoutMono, 3 * kLayoutLine},
        {"CR LF is one break", U"ab\r\ncd", 100, false, {"ab", "cd"}, 2 * kLayoutMono, 2 * kLayoutLine},
        {"break at the end opens a line", U"ab\n", 100, false, {"ab", ""}, 2 * kLayoutMono, 2 * kLayoutLine},
        {"empty text: one line, no height", U"", 100, false, {""}, 0, 0},
        {"trailing spaces count on the last line", U"ab  ", 100, false, {"ab  "}, 4 * kLayoutMono, kLayoutLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Laid l = lay(c.text, mono(), c.width, c.wrap);
        EXPECT_EQ(l.lines, c.lines);
        EXPECT_EQ(l.layout.numLines(), int32_t(c.lines.size()));
        EXPECT_EQ(l.layout.textWidth(), c.textWidth);
        EXPECT_EQ(l.layout.textHeight(), c.textHeight);
        // Tops count from the gutter: with a gutter of 2 the third line starts at 2 + 2 × 14 = 30.
        // The empty text still has its one line at the gutter, although its height is 0.
        for (std::size_t k = 0; k < l.layout.lines().size(); ++k)
            EXPECT_EQ(l.layout.lines()[k].top, TextLayout::kGutter + double(k) * kLayoutLine);
    }
}

// Half of the 69 spare pixels would be 34.5, yet a centred line is expected at 34, so lines start
// on whole pixels.
TEST_F(TextLayoutTest, AlignsEachLine) {
    // 100 px box: 96 px of room; "abc" is 27 px wide, so 69 px are spare.
    struct Case {
        const char* align;
        double x;
    } cases[] = {
        {"left", 2}, {"center", 2 + 34}, {"right", 2 + 69}, {"end", 2 + 69},
        {"justify", 2},  // a paragraph's last line stays left
        {"Center", 2},   // only the lower-case words mean something
        {"start", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        Laid l = lay(U"abc", mono(c.align), 100, false);
        EXPECT_EQ(l.layout.lines()[0].x, c.x);
        // Glyph positions already include the line's own offset; adding line.x again would shift
        // the text twice.
        EXPECT_EQ(l.layout.glyphs()[1].x, c.x + kLayoutMono);
    }
    // Text wider than the box starts at the left edge whatever the alignment.
    EXPECT_EQ(lay(U"abcdefgh", mono("right"), 30, false).layout.lines()[0].x, 2);
}

// Glyphs are indexed like the characters here: 3 is "c", 4 is "d" and 6 is "e". The space at index
// 5 hangs at the wrap and takes no share of the spare room.
TEST_F(TextLayoutTest, JustifiesWrappedLinesOverTheirInnerSpaces) {
    // 52 px of room: "ab cd " wraps before "ef"; "ab cd" is 45 px, its one space takes 7 more.
    Laid l = lay(U"ab cd ef", mono("justify"), 4 + 5 * kLayoutMono + 7, true);
    ASSERT_EQ(l.lines, (std::vector<std::string>{"ab cd ", "ef"}));
    const auto& g = l.layout.glyphs();
    EXPECT_EQ(g[1].x, 2 + kLayoutMono);
    EXPECT_EQ(g[3].x, 2 + 3 * kLayoutMono + 7);
    EXPECT_EQ(g[4].x, 2 + 4 * kLayoutMono + 7);
    EXPECT_EQ(g[6].x, 2);  // the last line is not stretched
    // The measured width is the natural 45 px; the 7 px of stretching are not part of it.
    EXPECT_EQ(l.layout.textWidth(), 5 * kLayoutMono);
}

TEST_F(TextLayoutTest, RunsKeepTheirOwnFormats) {
    // "aaBB": the second half at 16 px (12 px advances, ascent 14, descent 4) and red.
    CharFormat small = mono(), big = mono();
    big.size = 16;
    big.color = 0xFF0000;
    // Seven formats for seven characters, as the line break has one too.
    Laid l = lay(U"aaBB\naa", {small, small, big, big, small, small, small}, 200, false);
    const auto& first = l.layout.lines()[0];
    EXPECT_EQ(first.width, 2 * kLayoutMono + 2 * 12);
    EXPECT_EQ(first.ascent, 14);
    EXPECT_EQ(first.descent, 4);
    EXPECT_EQ(l.layout.lines()[1].top, 2 + 18);
    EXPECT_EQ(l.layout.textHeight(), 18 + kLayoutLine);
    EXPECT_EQ(l.layout.glyphs()[3].x, 2 + 2 * kLayoutMono + 12);
    EXPECT_EQ(l.layout.glyphs()[3].color, 0xFF0000u);
    EXPECT_EQ(l.layout.glyphs()[1].color, 0u);
}

// The indent applies to the first line only. Its 54 px hold exactly six characters, which shows
// that a line filling its room to the last pixel does not wrap early.
TEST_F(TextLayoutTest, MarginsIndentLeadingAndLetterSpacing) {
    CharFormat f = mono();
    f.leftMargin = 5;
    f.rightMargin = 6;
    f.indent = 3;
    f.leading = 4;
    // Room: 72 − 4 − 5 − 6 = 57 px (minus the indent on the first line: 54, six characters).
    Laid l = lay(U"abcdefgh", f, 72, true);
    ASSERT_EQ(l.lines, (std::vector<std::string>{"abcdef", "gh"}));
    EXPECT_EQ(l.layout.lines()[0].x, 2 + 5 + 3);
    EXPECT_EQ(l.layout.lines()[1].x, 2 + 5);
    // The leading goes below the first line: 2 + 14 + 4 = 20.
    EXPECT_EQ(l.layout.lines()[1].top, 2 + kLayoutLine + 4);
    EXPECT_EQ(l.layout.textHeight(), 2 * kLayoutLine + 4);  // leading only between lines

    CharFormat spaced = mono();
    spaced.letterSpacing = 1.5;
    Laid s = lay(U"abc", spaced, 100, false);
    // Each advance becomes 10.5, so the third glyph starts at 2 + 21 = 23. The spacing after the
    // last character counts in the width as well.
    EXPECT_EQ(s.layout.glyphs()[2].x, 2 + 2 * (kLayoutMono + 1.5));
    EXPECT_EQ(s.layout.textWidth(), 32);  // 3 × 10.5 rounded up to whole pixels
}

// The width of 10 set on the box gives way to the text: 27 px for "abc" plus 4 for the gutters
// makes 31.
TEST_F(TextLayoutTest, AutoWidthFitsTheWidestLine) {
    CharFormat f = mono("right");
    std::vector<const CharFormat*> formats(5, &f);
    TextLayout layout;
    TextLayout::Box box;
    box.width = 10;
    box.autoWidth = true;
    layout.run(U"abc\nd", formats, f, box);
    EXPECT_EQ(layout.boxWidth(), 3 * kLayoutMono + 4);
    // "d" is 9 px wide, which leaves 27 − 9 = 18 px on its left. The widest line must be known
    // before any line can be aligned.
    EXPECT_EQ(layout.lines()[1].x, 2 + 2 * kLayoutMono);  // right-aligned against the widest line
}

// Kerning is on unless a format turns it off: 7 + 7 − 1 = 13 with it, 14 without.
TEST_F(TextLayoutTest, KerningAndPassword) {
    // Debug Sans (the fallback, reached by any unknown name) at 12 px: T and o advance 7
    // each, the pair kerns by −1.
    CharFormat sans;
    sans.font = "Debug Sans";
    EXPECT_EQ(lay(U"To", sans, 100, false).layout.textWidth(), 13);
    CharFormat unkerned = sans;
    unkerned.kerning = false;
    EXPECT_EQ(lay(U"To", unkerned, 100, false).layout.textWidth(), 14);

    std::vector<const CharFormat*> formats(3, &sans);
    TextLayout layout;
    TextLayout::Box box;
    // run() still receives the real text; the masking shows in the codes of the glyphs.
    box.password = true;
    layout.run(U"abc", formats, sans, box);
    for (const auto& g : layout.glyphs()) EXPECT_EQ(g.code, U'*');
}

// The font is chosen glyph by glyph, so one line can mix fonts. Each glyph records the font it
// came from, and its advance must be taken from that one.
TEST_F(TextLayoutTest, MissingGlyphsComeFromTheFallback) {
    // Pixel Small has no Hebrew; the embedded Debug Sans (the fallback) has. Neither has
    // Thai, which shows as U+FFFD.
    Laid l = lay(U"a\u05D0\u0E01", mono(), 100, false);
    const auto& g = l.layout.glyphs();
    ASSERT_EQ(g.size(), 3u);
    ASSERT_NE(g[0].font, nullptr);
    ASSERT_NE(g[1].font, nullptr);
    EXPECT_NE(g[1].font, g[0].font);
    EXPECT_TRUE(g[1].font->hasGlyph(0x05D0));
    EXPECT_EQ(g[2].code, U'\uFFFD');
    // The replacement character must have pixels of its own, or a missing glyph would be an
    // invisible gap.
    EXPECT_FALSE(g[2].font->coverage(g[2].code).alpha.empty());
    // The third glyph follows the advance of the fallback font, not the 9 px of Pixel Small.
    EXPECT_EQ(g[2].x, g[1].x + g[1].font->metrics(0x05D0).advance);
}

// Sizes are rounded to whole pixels and kept between 1 and 1000. NaN fails every comparison, so
// limits alone would not catch it; it gives 12.
TEST_F(TextLayoutTest, PixelSizes) {
    EXPECT_EQ(TextLayout::pixelSize(12), 12);
    EXPECT_EQ(TextLayout::pixelSize(12.5), 13);
    EXPECT_EQ(TextLayout::pixelSize(0), 1);
    EXPECT_EQ(TextLayout::pixelSize(1e300), 1000);
    EXPECT_EQ(TextLayout::pixelSize(std::numeric_limits<double>::quiet_NaN()), 12);
}

TEST_F(TextLayoutTest, PrefixWidthsAreThoseOfEachPrefixLaidOut) {
    // Debug Sans kerns "To", "AV" and the like; Pixel Small does not; the Hebrew comes from the
    // fallback and the Thai shows as U+FFFD.
    CharFormat sans;
    sans.font = "Debug Sans";
    CharFormat spaced = sans;
    spaced.letterSpacing = 0.3;
    CharFormat indented = sans;
    indented.leftMargin = 3;
    indented.rightMargin = 2;
    // A negative indent larger than the left margin puts the first line's start 1 px left of where
    // the margin begins.
    indented.indent = -4;
    struct Case {
        std::u32string text;
        CharFormat format;
        double width;
        bool wrap;
        bool password;
    };
    const std::vector<Case> cases = {
        {U"To AVAV Tokyo", sans, 100, false, false},
        {U"To AVAV Tokyo", sans, 100, false, true},
        {U"ab  cd\n\nTo\r\nAV\rx\ty", sans, 100, false, false},
        {U"a\u05D0\u0E01\u00e9To", mono(), 100, false, false},
        {U"To Tokyo  AVAVAVAVAV To  To", sans, 40, true, false},
        {U"To Tokyo  AVAVAVAVAV To  To", spaced, 33, true, false},
        {U"  To Tokyo AVAVAV\n To To", indented, 30, true, false},
        {U"abcdefgh ijk lm", mono(), 50, true, false},
    };
    // Seeded texts over kerned pairs, spaces, breaks and tabs, in narrow wrapped boxes.
    std::vector<Case> all = cases;
    const std::u32string alphabet = U"ToAVy .\n\t";
    uint32_t seed = 12345;
    for (int r = 0; r < 60; ++r) {
        std::u32string text;
        for (int i = 0; i < 24; ++i) {
            // A fixed seed gives the same texts on every run, so a failure can be repeated. The
            // unsigned product wraps by definition, and the upper bits are used because the low
            // bits of such a generator repeat quickly.
            seed = seed * 1664525u + 1013904223u;
            text += alphabet[(seed >> 16) % alphabet.size()];
        }
        // Odd rounds use letter spacing, every third round does not wrap, and widths run from 12
        // to 41. Round 0 is unspaced, 12 px wide and unwrapped; round 1 is spaced, 13 px wide and
        // wrapped.
        all.push_back({text, r % 2 ? spaced : sans, 12.0 + r % 30, r % 3 != 0, false});
    }
    for (const auto& c : all) {
        std::vector<const CharFormat*> formats(c.text.size(), &c.format);
        TextLayout::Box box;
        box.width = c.width;
        box.wordWrap = c.wrap;
        box.password = c.password;
        TextLayout whole;
        whole.run(c.text, formats, c.format, box);
        std::vector<double> want;
        // want[k - 1] is the width of the first k characters laid out alone. Text and formats are
        // cut to the same length, as they must match one to one.
        for (std::size_t k = 1; k <= c.text.size(); ++k) {
            TextLayout prefix;
            prefix.run(std::u32string_view(c.text).substr(0, k), std::span(formats).first(k), c.format, box);
            want.push_back(prefix.textWidth());
        }
        std::string shown;
        for (char32_t ch : c.text) shown += ch < 0x80 ? char(ch) : '?';
        SCOPED_TRACE("\"" + shown + "\" width " + std::to_string(c.width) + (c.wrap ? " wrapped" : ""));
        // Compared without a tolerance, so kerning, wrapping and rounding must all agree with a
        // separate layout at every length.
        EXPECT_EQ(whole.prefixWidths(c.text, formats, box), want);
        const int32_t from = int32_t(c.text.size() / 2);
        // With a start index the result leaves out the earlier prefixes: for 13 characters and a
        // start of 6, it holds the widths of lengths 7 to 13.
        EXPECT_EQ(whole.prefixWidths(c.text, formats, box, from), std::vector<double>(want.begin() + from, want.end()));
    }
}
