#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/sys/FileSystem.h"

namespace platform::display {

// Image files to and from unpremultiplied ARGB32 pixels. PNG and JPEG are read, no other
// format: the size is taken from the file's header first, and only an image within
// BitmapData's limits is decoded: a PNG by PngReader (its data inflated once), a JPEG by
// JpegReader (on libjpeg, once its segments and scans are found whole). Encoding writes a PNG
// with zlib.
class PngCodec {
public:
    struct Image {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint32_t> pixels;  // row-major, width × height
    };
    enum class Format { Png, Jpeg };
    struct Header {
        Format format = Format::Png;
        int64_t width = 0;
        int64_t height = 0;
    };

    // The format and size a PNG (signature, then its IHDR chunk) or a JPEG (the first frame
    // header after the start marker) states; nothing for any other data.
    static std::optional<Header> readHeader(std::span<const uint8_t> bytes);
    // Nothing for data that is not a readable PNG or JPEG, for an image larger than BitmapData
    // allows, for a PNG too short to hold the pixels its header claims or damaged, or for a JPEG
    // cut short, far too short for its stated size, arithmetic-coded or damaged; `reason`, when
    // given, then receives why (in words of ours, libjpeg's, or the file system's for a file).
    static std::optional<Image> decode(std::span<const uint8_t> bytes, std::string* reason = nullptr);
    // A file read as an IMAGE file; `stamp`, when given, receives what the reader examined.
    static std::optional<Image> decodeFile(const std::string& path, std::string* reason = nullptr,
                                           std::optional<sys::FileSystem::FileStamp>* stamp = nullptr);
    // An 8-bit RGBA PNG; empty when width or height is not positive.
    static std::vector<uint8_t> encode(int32_t width, int32_t height, const uint32_t* argb);
};

}  // namespace platform::display
