#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::display {

// The JPEG decoder of PngCodec, on libjpeg. Its segments and scans are walked first: each
// segment inside the file, every scan's data ending at a marker, the end marker present, the
// frame Huffman-coded (arithmetic coding is not read: its scans carry no least size, so a few
// bytes could state a whole bitmap's worth of blocks), and its scans holding at least a bit for
// each 8 x 8 block of each component. Then libjpeg decodes it; any warning of its own (data cut
// short inside a scan, corrupt data) refuses the file as an error does, with libjpeg's words,
// since it would fill what is missing with grey and go on. The decoder prints nothing.
class JpegReader {
public:
    // The pixels (row-major, opaque ARGB32) of a JPEG whose frame header PngCodec has read as
    // `width` x `height`, within the bitmap limits; nothing, with `reason` set, for damage.
    static std::optional<std::vector<uint32_t>> decode(std::span<const uint8_t> jpeg, int64_t width, int64_t height,
                                                       std::string& reason);
};

}  // namespace platform::display
