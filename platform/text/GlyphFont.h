#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::text {

// One font face at one pixel size, drawn bold and/or slanted when asked (synthetic styles):
// vertical metrics, glyph metrics, kerning and 8-bit coverage images, each glyph's looked up
// once and kept. Backed by SDL2_ttf (FreeType); the face reads the shared bytes for as long as
// it lives.
class GlyphFont {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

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
    const Coverage& coverage(char32_t code);

private:
    struct Impl;
    GlyphFont();
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::text
