#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::display {

// The PNG decoder of PngCodec: the chunks are walked first (each inside the file with its
// checksum) without inflating anything, then the image data is inflated once, a row at a time,
// each row unfiltered as it comes and its pixels written as unpremultiplied ARGB32. Data that
// ends before the last row, holds more rows than the header states, does not inflate or is
// followed by more image data is refused with its reason in words (an empty data chunk adds
// none), as is a header stating a compression, filter or interlace method PNG does not have, a
// second header chunk, a critical chunk the reader does not know, a transparency chunk before
// the palette and a palette of more than 256 entries; the decoder prints nothing.
// Every colour type and depth, interlaced or not; 16-bit samples keep their high byte, grey
// below 8 bits is scaled to 0..255, and a palette entry or colour named by tRNS takes its alpha.
class PngReader {
public:
    static uint32_t bigEndian32(const uint8_t* p) {
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
    static uint32_t bigEndian16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
    // Bits per pixel of a colour type at a bit depth; 0 for a combination PNG does not have.
    static int bitsPerPixel(uint8_t colourType, uint8_t depth);
    // The bytes of filtered rows the image data inflates to: each row one filter byte and its
    // pixels, over the seven passes of an interlaced image.
    static uint64_t rawBytes(uint64_t width, uint64_t height, int bits, bool interlaced);
    // The pixels (row-major) of a PNG whose signature and header PngCodec has read and whose
    // size it has found within the bitmap limits; nothing, with `reason` set, for damage.
    static std::optional<std::vector<uint32_t>> decode(std::span<const uint8_t> png, std::string& reason);
};

}  // namespace platform::display
