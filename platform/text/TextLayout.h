#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/text/CharFormat.h"

namespace platform::text {

class GlyphFont;

// One laid-out line: characters [begin, end) (a paragraph break is in no line), its left
// edge, width and vertical place, in the field's own pixels.
struct TextLayoutLine {
    int32_t begin = 0;
    int32_t end = 0;
    double x = 0;
    double width = 0;
    double top = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    double leading = 0;

    double baseline() const { return top + ascent; }
    double height() const { return ascent + descent + leading; }
};

// One placed character: its pen position on its line's baseline and what draws it (font is
// null for characters that draw nothing, such as control characters).
struct TextLayoutGlyph {
    int32_t index = 0;
    char32_t code = 0;
    int32_t line = 0;
    double x = 0;
    double advance = 0;
    GlyphFont* font = nullptr;
    uint32_t color = 0;
    bool underline = false;
};

// Lays out a text whose characters each carry their format: paragraphs at line breaks ("\n",
// "\r" or "\r\n"), greedy word wrap at spaces (a word longer than the line breaks where it
// must; spaces at a wrap hang past the edge), margins, indent, leading, letter spacing and
// kerning, and each line aligned by its paragraph's format (the format of the paragraph's
// first character). The box keeps a gutter of kGutter pixels on every side.
//
// Glyphs the chosen font lacks come from the fallback font, and a character no font has is
// drawn as U+FFFD, so nothing shows as an empty box. Measures are whole pixels: textWidth is
// the widest line without margins, textHeight the lines' heights with the leading between
// them (0 for an empty text, which still has one line).
class TextLayout {
public:
    static constexpr double kGutter = 2;

    struct Box {
        double width = 100;
        bool wordWrap = false;
        // The width follows the text (auto-size without word wrap): lines align against the
        // widest one, and boxWidth() gives the width that fits them.
        bool autoWidth = false;
        // Every character but paragraph breaks shows as '*'.
        bool password = false;
    };

    // formats holds one format per character of text; emptyFormat gives the metrics of an
    // empty text.
    void run(std::u32string_view text, std::span<const CharFormat* const> formats,
             const CharFormat& emptyFormat, const Box& box);

    const std::vector<TextLayoutLine>& lines() const { return lines_; }
    const std::vector<TextLayoutGlyph>& glyphs() const { return glyphs_; }
    double textWidth() const { return textWidth_; }
    double textHeight() const { return textHeight_; }
    int32_t numLines() const { return int32_t(lines_.size()); }
    // The box width the run used (for autoWidth: the width that fits the text).
    double boxWidth() const { return boxWidth_; }
    // The line holding character index (the last line for indices past the end).
    int32_t lineOf(int32_t index) const;
    // The textWidth that run() gives for each prefix [0, k) of the text it last ran, for k
    // from `from` + 1 to the text's length (element k - from - 1), without laying the prefixes
    // out: the advances it measured (a prefix's last character has no kerning pair yet) and the
    // same line breaking. text, formats and box must be those of that run.
    std::vector<double> prefixWidths(std::u32string_view text, std::span<const CharFormat* const> formats,
                                     const Box& box, int32_t from = 0) const;

    // How many characters every run so far has laid out: the work measured by the tests of
    // what text editing costs.
    static uint64_t charactersLaidOut();

    // The pixel size a format's size asks for (NaN gives 12; clamped to 1 … 1000).
    static int32_t pixelSize(double size);

private:
    struct Measured;
    std::vector<TextLayoutLine> lines_;
    std::vector<TextLayoutGlyph> glyphs_;
    // Per character of the last run: its advance, and the same without the kerning pair it
    // makes with the next character (0 for paragraph breaks).
    std::vector<double> advances_;
    std::vector<double> bareAdvances_;
    // Keeps the faces the glyphs point at alive while the result is kept.
    std::vector<std::shared_ptr<GlyphFont>> faces_;
    double textWidth_ = 0;
    double textHeight_ = 0;
    double boxWidth_ = 0;
};

}  // namespace platform::text
