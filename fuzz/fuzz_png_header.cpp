// Reads any input as an image: the header reader and the decoder must agree on the size of
// whatever decodes, and nothing may crash, hang, leak or decode beyond the bitmap limits.
// Mutations of a PNG have their chunk checksums mended (most of the time), and now and then
// its image data is inflated, mutated and packed again, so they reach the rows and filters
// rather than stop at the first checksum.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"

using platform::display::BitmapData;
using platform::display::PngCodec;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t read32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

void write32(uint8_t* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (24 - 8 * k));
}

bool isPng(const uint8_t* data, size_t size) { return size >= 8 && std::memcmp(data, kSignature, 8) == 0; }

// Every whole chunk's checksum made to match its type and data.
void mendChecksums(uint8_t* data, size_t size) {
    for (size_t at = 8; size - at >= 12;) {
        const uint32_t length = read32(data + at);
        if (length > size - at - 12) return;
        write32(data + at + 8 + length, static_cast<uint32_t>(crc32(0L, data + at + 4, 4 + length)));
        at += 12 + length;
    }
}

// The PNG with its image data inflated, mutated as bytes and packed again into one chunk where
// the first stood; 0 when it has no data that inflates or the result does not fit.
size_t mutateImageData(uint8_t* data, size_t size, size_t maxSize) {
    std::vector<uint8_t> packed, before, after;
    bool sawData = false;
    size_t at = 8;
    for (; size - at >= 12;) {
        const uint32_t length = read32(data + at);
        if (length > size - at - 12) return 0;
        const bool isData = std::memcmp(data + at + 4, "IDAT", 4) == 0;
        auto& side = sawData ? after : before;
        if (isData && (after.empty())) {
            packed.insert(packed.end(), data + at + 8, data + at + 8 + length);
            sawData = true;
        } else {
            side.insert(side.end(), data + at, data + at + 12 + length);
        }
        at += 12 + length;
    }
    if (!sawData) return 0;
    std::vector<uint8_t> raw(1 << 16);
    uLongf rawSize = raw.size();
    // A stream longer than the buffer keeps what fits (Z_BUF_ERROR): enough to mutate.
    const int status = uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size()));
    if (status != Z_OK && status != Z_BUF_ERROR) return 0;
    raw.resize(rawSize);
    const size_t rawLength = raw.size();
    if (rawLength == 0) return 0;
    raw.resize(rawLength + rawLength / 4 + 16);
    raw.resize(LLVMFuzzerMutate(raw.data(), rawLength, raw.size()));
    uLongf newSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> repacked(newSize);
    if (compress2(repacked.data(), &newSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return 0;
    repacked.resize(newSize);
    const size_t total = 8 + before.size() + 12 + repacked.size() + after.size();
    if (total > maxSize) return 0;
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    out.insert(out.end(), before.begin(), before.end());
    const size_t chunk = out.size();
    out.resize(chunk + 8);
    write32(&out[chunk], static_cast<uint32_t>(repacked.size()));
    std::memcpy(&out[chunk + 4], "IDAT", 4);
    out.insert(out.end(), repacked.begin(), repacked.end());
    out.resize(out.size() + 4);
    out.insert(out.end(), after.begin(), after.end());
    std::memcpy(data, out.data(), out.size());
    mendChecksums(data, out.size());
    return out.size();
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::minstd_rand random(seed);
    if (isPng(data, size) && random() % 4 == 0)
        if (size_t mutated = mutateImageData(data, size, maxSize)) return mutated;
    size = LLVMFuzzerMutate(data, size, maxSize);
    // One mutation in eight keeps its checksums as they came, for the refusals of damage.
    if (isPng(data, size) && random() % 8 != 0) mendChecksums(data, size);
    return size;
}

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
