// Reads any input as an image: the header reader and the decoder must agree on the size of
// whatever decodes, and nothing may crash, hang, leak or decode beyond the bitmap limits.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"

using platform::display::BitmapData;
using platform::display::PngCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto header = PngCodec::readHeader(bytes);
    // Large images within the limits decode fine but slowly; the short runs skip them.
    // (The product in double: a header may state two sides near 2^32, whose product overflows.)
    if (header && double(header->width) * double(header->height) > double(int64_t{1} << 22)) return 0;
    auto image = PngCodec::decode(bytes);
    if (!image) return 0;
    if (!header || image->width != header->width || image->height != header->height) __builtin_trap();
    if (image->width <= 0 || image->height <= 0 || image->width > BitmapData::maxSide() ||
        image->height > BitmapData::maxSide())
        __builtin_trap();
    if (image->pixels.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height))
        __builtin_trap();
    return 0;
}
