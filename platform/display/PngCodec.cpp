#include "platform/display/PngCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "platform/display/BitmapData.h"
#include "platform/sys/FileSystem.h"

namespace platform::display {

namespace {

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint32_t bigEndian16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Bits per pixel of a PNG colour type and bit depth; 0 for a combination PNG does not have.
int pngBitsPerPixel(uint8_t colourType, uint8_t depth) {
    auto depthIn = [&](std::initializer_list<int> allowed) {
        for (int d : allowed)
            if (d == depth) return true;
        return false;
    };
    switch (colourType) {
        case 0: return depthIn({1, 2, 4, 8, 16}) ? depth : 0;   // grey
        case 2: return depthIn({8, 16}) ? 3 * depth : 0;        // RGB
        case 3: return depthIn({1, 2, 4, 8}) ? depth : 0;       // palette
        case 4: return depthIn({8, 16}) ? 2 * depth : 0;        // grey and alpha
        case 6: return depthIn({8, 16}) ? 4 * depth : 0;        // RGBA
        default: return 0;
    }
}

// Deflate packs at most 1032 bytes into one, so a PNG's compressed data bounds its pixels.
constexpr uint64_t kDeflateMaxRatio = 1032;

std::optional<PngCodec::Header> readPngHeader(std::span<const uint8_t> b) {
    // Signature, then IHDR: length 13, the type, width, height, depth, colour type, compression,
    // filter, interlace.
    if (b.size() < 8 + 8 + 13 || std::memcmp(b.data(), kPngSignature, 8) != 0) return std::nullopt;
    const uint8_t* ihdr = b.data() + 8;
    if (bigEndian32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) return std::nullopt;
    PngCodec::Header h;
    h.format = PngCodec::Format::Png;
    h.width = bigEndian32(ihdr + 8);
    h.height = bigEndian32(ihdr + 12);
    if (pngBitsPerPixel(ihdr[17], ihdr[16]) == 0) return std::nullopt;
    return h;
}

bool isJpegFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PngCodec::Header> readJpegHeader(std::span<const uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) return std::nullopt;
        uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            i += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before
        std::size_t length = bigEndian16(&b[i + 2]);
        if (length < 2) return std::nullopt;
        if (isJpegFrame(marker)) {
            // Length, precision, height, width.
            if (length < 8 || i + 2 + 7 > b.size()) return std::nullopt;
            PngCodec::Header h;
            h.format = PngCodec::Format::Jpeg;
            h.height = bigEndian16(&b[i + 5]);
            h.width = bigEndian16(&b[i + 7]);
            return h;
        }
        i += 2 + length;
    }
    return std::nullopt;
}

// A PNG's stated pixels need at least this many bytes of compressed data.
bool pngHoldsItsPixels(std::span<const uint8_t> b, const PngCodec::Header& h) {
    int bits = pngBitsPerPixel(b[8 + 8 + 9], b[8 + 8 + 8]);
    uint64_t rowBytes = (static_cast<uint64_t>(h.width) * static_cast<uint64_t>(bits) + 7) / 8 + 1;
    uint64_t raw = rowBytes * static_cast<uint64_t>(h.height);
    return raw <= kDeflateMaxRatio * b.size();
}

// The bytes of filtered rows a PNG's image data inflates to: each row one filter byte and its
// pixels, over the seven passes of an interlaced image.
uint64_t pngRawBytes(uint64_t width, uint64_t height, int bits, bool interlaced) {
    auto rows = [bits](uint64_t w, uint64_t h) { return w == 0 || h == 0 ? 0 : h * ((w * bits + 7) / 8 + 1); };
    if (!interlaced) return rows(width, height);
    static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const auto& [x0, y0, dx, dy] : kPasses)
        total += rows(width > uint64_t(x0) ? (width - x0 + dx - 1) / dx : 0,
                      height > uint64_t(y0) ? (height - y0 + dy - 1) / dy : 0);
    return total;
}

// Walks a PNG's chunks from the signature to IEND before the decoder sees them: each chunk must
// lie inside the file and carry its checksum, and the image data must inflate whole to the rows
// the header states. The decoder itself would read a chunk past the file's end (checksumming
// what is not there) and print its own lines about damage; this gives the reason in words
// instead, or nothing when the file is sound.
std::optional<std::string> pngDamage(std::span<const uint8_t> b, const PngCodec::Header& h) {
    const uint64_t expected = pngRawBytes(static_cast<uint64_t>(h.width), static_cast<uint64_t>(h.height),
                                          pngBitsPerPixel(b[8 + 8 + 9], b[8 + 8 + 8]), b[8 + 8 + 12] != 0);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return "there is no memory to check it";
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};
    uint8_t sink[16384];
    bool inflated = false, sawData = false;
    std::size_t at = 8;
    for (;;) {
        if (at == b.size()) return "it is cut short: it ends before its end chunk";
        if (b.size() - at < 12) return "it is cut short: a chunk runs past the end of the file";
        const uint32_t length = bigEndian32(&b[at]);
        if (length > 0x7FFFFFFFu) return "it is damaged: a chunk states a length PNG does not allow";
        if (length > b.size() - at - 12) return "it is cut short: a chunk runs past the end of the file";
        const uint8_t* type = &b[at + 4];
        const uint8_t* data = type + 4;
        std::string name;
        for (int i = 0; i < 4; ++i)
            name += (type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z') ? char(type[i]) : '?';
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, 4 + length);
        if (crc != bigEndian32(data + length)) return "it is damaged: its " + name + " chunk fails its checksum";
        if (name == "IEND") break;
        if (name == "IDAT") {
            sawData = true;
            if (inflated) return "it is damaged: image data follows the end of its compressed stream";
            z.next_in = const_cast<Bytef*>(data);
            z.avail_in = length;
            while (z.avail_in > 0 && !inflated) {
                z.next_out = sink;
                z.avail_out = sizeof sink;
                int status = inflate(&z, Z_NO_FLUSH);
                if (status == Z_STREAM_END) inflated = true;
                else if (status != Z_OK && status != Z_BUF_ERROR)
                    return std::string("it is damaged: its image data does not inflate (") +
                           (z.msg ? z.msg : "zlib error " + std::to_string(status)) + ")";
                if (z.total_out > expected) return "it is damaged: its image data holds more rows than its header states";
                if (inflated && z.avail_in > 0) return "it is damaged: image data follows the end of its compressed stream";
                if (status == Z_BUF_ERROR && z.avail_out == sizeof sink) break;  // needs the next chunk
            }
        }
        at += 12 + length;
    }
    if (!sawData) return "it holds no image data";
    if (!inflated || z.total_out != expected) return "it is cut short: its image data ends before its last row";
    return std::nullopt;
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
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return refuse("the file is too large");
    std::optional<Header> header = readHeader(bytes);
    if (!header) return refuse("it is not a PNG or JPEG image");
    if (header->width <= 0 || header->height <= 0 || header->width > BitmapData::maxSide() ||
        header->height > BitmapData::maxSide() || header->width * header->height > BitmapData::maxPixels())
        return refuse("its size " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                      " is beyond what a bitmap may hold");
    if (header->format == Format::Png && !pngHoldsItsPixels(bytes, *header))
        return refuse("it is cut short: it cannot hold the pixels its header states");
    if (header->format == Format::Png)
        if (auto damage = pngDamage(bytes, *header)) return refuse(*damage);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return refuse(SDL_GetError());
    SDL_Surface* loaded = header->format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return refuse(std::string("the decoder refused it: ") + IMG_GetError());
    if (loaded->w != header->width || loaded->h != header->height) {
        SDL_FreeSurface(loaded);
        return refuse("the decoded size differs from the size its header states");
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return refuse(SDL_GetError());

    std::optional<Image> result;
    int64_t w = argb->w;
    int64_t h = argb->h;
    if (SDL_LockSurface(argb) == 0) {
        Image image;
        image.width = static_cast<int32_t>(w);
        image.height = static_cast<int32_t>(h);
        image.pixels.resize(static_cast<std::size_t>(w * h));
        const auto* base = static_cast<const uint8_t*>(argb->pixels);
        for (int64_t y = 0; y < h; ++y)
            std::memcpy(image.pixels.data() + y * w, base + y * argb->pitch,
                        static_cast<std::size_t>(w) * 4);
        SDL_UnlockSurface(argb);
        result = std::move(image);
    }
    SDL_FreeSurface(argb);
    return result;
}

std::optional<PngCodec::Image> PngCodec::decodeFile(const std::string& path, std::string* reason) {
    sys::FileSystem::RegularRead read = sys::FileSystem::readRegularFile(path, sys::FileSystem::FileKind::IMAGE);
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
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
            raw.push_back(static_cast<uint8_t>(p >> 24));
        }
    }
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
