/*
 * Recognises PNG and JPEG data, turns it into ARGB pixels and writes such pixels back as a PNG.
 * Decoding goes from the header to the size limits, then for a PNG to a check that its bytes could
 * hold the stated pixels, and only then to PngReader or JpegReader. PngReader depends on that
 * order, because it reads the header fields at fixed offsets without testing the length itself.
 * Encoding builds the file in memory, chunk by chunk. No state is kept between calls.
 */
#include "platform/display/PngCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/display/BitmapData.h"
#include "platform/display/JpegReader.h"
#include "platform/display/PngReader.h"
#include "platform/sys/FileSystem.h"

namespace platform::display {

namespace {

// Most significant byte first, as PNG stores its integers: 0x12345678 is appended as 12 34 56 78
// whatever the machine's own byte order.
void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is marked after
    // the length has been written.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Deflate packs at most 1032 bytes into one, so a PNG's compressed data bounds its pixels.
constexpr uint64_t kDeflateMaxRatio = 1032;

std::optional<PngCodec::Header> readPngHeader(std::span<const uint8_t> b) {
    // Signature, then IHDR: length 13, the type, width, height, depth, colour type, compression,
    // filter, interlace.
    if (b.size() < 8 + 8 + 13 || std::memcmp(b.data(), kPngSignature, 8) != 0) return std::nullopt;
    // Offsets count from the chunk's length field: type at 4, width at 8, height at 12, depth at
    // 16, colour type at 17. The chunk's checksum is not tested here; PngReader does that in its
    // walk.
    const uint8_t* ihdr = b.data() + 8;
    if (PngReader::bigEndian32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) return std::nullopt;
    PngCodec::Header h;
    h.format = PngCodec::Format::Png;
    h.width = PngReader::bigEndian32(ihdr + 8);
    h.height = PngReader::bigEndian32(ihdr + 12);
    // A depth the colour type does not allow gives 0 bits, and decode then reports the data as
    // neither PNG nor JPEG.
    if (PngReader::bitsPerPixel(ihdr[17], ihdr[16]) == 0) return std::nullopt;
    return h;
}

bool isJpegFrame(uint8_t marker) {
    // Frame headers share the range 0xC0 to 0xCF with three markers that carry no image size: 0xC4
    // (Huffman tables), 0xC8 (reserved) and 0xCC (arithmetic coding conditions).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PngCodec::Header> readJpegHeader(std::span<const uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t i = 2;
    // The marker and its length take four bytes, so this bound keeps the length read below inside
    // the data.
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) return std::nullopt;
        uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            // One byte only, since the second 0xFF may itself begin the marker: FF FF C0 is seen
            // as FF C0 on the next turn.
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            i += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before
        std::size_t length = PngReader::bigEndian16(&b[i + 2]);
        if (length < 2) return std::nullopt;
        if (isJpegFrame(marker)) {
            // Length, precision, height, width.
            if (length < 8 || i + 2 + 7 > b.size()) return std::nullopt;
            PngCodec::Header h;
            h.format = PngCodec::Format::Jpeg;
            h.height = PngReader::bigEndian16(&b[i + 5]);
            h.width = PngReader::bigEndian16(&b[i + 7]);
            return h;
        }
        // The length counts its own two bytes but not the marker's, hence the 2: a segment at 2
        // with length 16 puts the next marker at 20. A length that leads past the data ends the
        // loop without a header.
        i += 2 + length;
    }
    return std::nullopt;
}

// A PNG's stated pixels need at least this many bytes of compressed data.
bool pngHoldsItsPixels(std::span<const uint8_t> b, const PngCodec::Header& h) {
    int bits = PngReader::bitsPerPixel(b[8 + 8 + 9], b[8 + 8 + 8]);
    // Bits round up to whole bytes, plus one filter byte per row. A 1000 x 1000 RGBA image at 8
    // bits has rows of 4001 bytes, 4001000 in all, so a file of fewer than 3877 bytes is refused.
    uint64_t rowBytes = (static_cast<uint64_t>(h.width) * static_cast<uint64_t>(bits) + 7) / 8 + 1;
    uint64_t raw = rowBytes * static_cast<uint64_t>(h.height);
    return raw <= kDeflateMaxRatio * b.size();
}

}  // namespace

std::optional<PngCodec::Header> PngCodec::readHeader(std::span<const uint8_t> bytes) {
    if (auto png = readPngHeader(bytes)) return png;
    return readJpegHeader(bytes);
}

std::optional<PngCodec::Image> PngCodec::decode(std::span<const uint8_t> bytes, std::string* reason) {
    auto refuse = [reason](const std::string& why) -> std::optional<Image> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    if (bytes.empty()) return refuse("the file is empty");
    // Byte counts are later cast to zlib's uInt, and this limit keeps them in its range.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return refuse("the file is too large");
    std::optional<Header> header = readHeader(bytes);
    if (!header) return refuse("it is not a PNG or JPEG image");
    // The sides are tested before their product, so the multiplication is reached only with sides
    // already within maxSide.
    if (header->width <= 0 || header->height <= 0 || header->width > BitmapData::maxSide() ||
        header->height > BitmapData::maxSide() || header->width * header->height > BitmapData::maxPixels())
        return refuse("its size " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                      " is beyond what a bitmap may hold");
    if (header->format == Format::Png && !pngHoldsItsPixels(bytes, *header))
        return refuse("it is cut short: it cannot hold the pixels its header states");
    if (header->format == Format::Png) {
        std::string why;
        auto pixels = PngReader::decode(bytes, why);
        if (!pixels) return refuse(why);
        return Image{static_cast<int32_t>(header->width), static_cast<int32_t>(header->height), std::move(*pixels)};
    }
    std::string why;
    auto pixels = JpegReader::decode(bytes, header->width, header->height, why);
    if (!pixels) return refuse(why);
    return Image{static_cast<int32_t>(header->width), static_cast<int32_t>(header->height), std::move(*pixels)};
}

std::optional<PngCodec::Image> PngCodec::decodeFile(const std::string& path, std::string* reason,
                                                    std::optional<sys::FileSystem::FileStamp>* stamp) {
    sys::FileSystem::RegularRead read = sys::FileSystem::readRegularFile(path, sys::FileSystem::FileKind::IMAGE);
    // Set before the outcome is looked at, so the caller gets the stamp field even when the file
    // is refused or does not decode.
    if (stamp) *stamp = read.stamp;
    if (read.outcome == sys::FileSystem::RegularRead::Outcome::READ) return decode(read.bytes, reason);
    if (reason) *reason = read.refusal();
    return std::nullopt;
}

std::vector<uint8_t> PngCodec::encode(int32_t width, int32_t height, const uint32_t* argb) {
    if (width <= 0 || height <= 0 || !argb) return {};
    // Filter type 0 per row, then R, G, B, A per pixel.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 4 + 1));
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
            // Alpha moves from the top of the word to the end of the pixel: 0x80FF0000 is written
            // as FF 00 00 80.
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
            raw.push_back(static_cast<uint8_t>(p >> 24));
        }
    }
    // compressBound gives the worst case, so the buffer has room for data that does not shrink.
    // packedSize goes in as the capacity and comes back as the bytes written, to which the buffer
    // is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<uint8_t> out(std::begin(kPngSignature), std::end(kPngSignature));
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace platform::display
