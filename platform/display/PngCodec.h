#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::display {

// Image files to and from unpremultiplied ARGB32 pixels. Decoding goes through SDL2_image
// (PNG and the other formats it reads) and needs no SDL initialisation; encoding writes a PNG
// with zlib.
class PngCodec {
public:
    struct Image {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint32_t> pixels;  // row-major, width × height
    };

    // Nothing for data that is not a readable image, or for an image larger than BitmapData
    // allows.
    static std::optional<Image> decode(std::span<const uint8_t> bytes);
    static std::optional<Image> decodeFile(const std::string& path);
    // An 8-bit RGBA PNG; empty when width or height is not positive.
    static std::vector<uint8_t> encode(int32_t width, int32_t height, const uint32_t* argb);
};

}  // namespace platform::display
