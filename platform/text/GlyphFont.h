#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::text {

// One font face at one pixel size, drawn bold and/or slanted when asked (synthetic styles):
// vertical metrics, glyph metrics, kerning and 8-bit coverage images. Metrics and kerning are
// looked up once and kept with the face. Coverage images are kept within one budget of bytes
// across every face (coverageBudget): drawing a glyph that takes the images past it lets go of
// those drawn or used longest ago, whatever their face, and a glyph let go is drawn again, the
// same pixels, when next asked for. The back end keeps no glyph images of its own beside them.
// Backed by SDL2_ttf (FreeType); the face reads the shared bytes for as long as it lives.
class GlyphFont {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

    // The bytes the kept coverage images of all faces may take (each counted with a small
    // overhead, kEntryBytes), at most one image more while the one drawn last is larger than
    // the budget. 16 MiB hold some 150 glyphs at the largest pixel size (1000), thousands at
    // the sizes screens use, and are what text keeps at most once its texts are gone.
    static constexpr std::size_t kDefaultCoverageBudget = std::size_t{16} << 20;
    static constexpr std::size_t kEntryBytes = 64;
    static std::size_t coverageBudget();
    // Lets go of images at once until they fit.
    static void setCoverageBudget(std::size_t bytes);
    // What the kept images take now, counted as the budget counts.
    static std::size_t coverageBytes();
    // Glyph images drawn since the program began: a count of work for the tests.
    static uint64_t glyphsDrawn();

    // What a font file says of itself.
    struct FaceInfo {
        std::string family;
        std::string style;
        bool bold = false;
        bool italic = false;
    };
    // Whole pixels; y grows upwards from the baseline.
    struct Metrics {
        int32_t advance = 0;
        int32_t minX = 0;
        int32_t maxX = 0;
        int32_t minY = 0;
        int32_t maxY = 0;
    };
    // The glyph's coverage, row-major; (left, top) is the offset of its top-left pixel from the
    // pen position on the baseline (top is negative above the baseline).
    struct Coverage {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> alpha;
    };

    // Null when the bytes are not a font the back end reads.
    static std::optional<FaceInfo> describe(const Bytes& bytes);
    static std::shared_ptr<GlyphFont> open(Bytes bytes, int32_t pixelSize, bool syntheticBold,
                                           bool syntheticItalic);

    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;
    ~GlyphFont();

    int32_t pixelSize() const;
    // Distance from the baseline up to the top of the line, and down to its bottom (positive).
    int32_t ascent() const;
    int32_t descent() const;

    bool hasGlyph(char32_t code);
    const Metrics& metrics(char32_t code);
    // The pen adjustment between two consecutive glyphs of this face.
    int32_t kerning(char32_t previous, char32_t code);
    // The glyph's image, kept until the budget lets go of it: valid until the next call that
    // may draw a glyph (coverage of a glyph not kept, of any face).
    const Coverage& coverage(char32_t code);
    // The glyph's image drawn now, not kept: what coverage gives, made afresh.
    Coverage drawnAfresh(char32_t code);

private:
    struct Impl;
    GlyphFont();
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::text
