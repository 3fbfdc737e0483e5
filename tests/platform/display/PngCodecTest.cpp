#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <dlfcn.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "tests/platform/display/SdlImageDecode.h"
#include "tests/support/Cost.h"

using platform::display::BitmapData;
using platform::display::PngCodec;

namespace {

uint32_t crc32Of(const uint8_t* p, std::size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + static_cast<std::size_t>(k)] = static_cast<uint8_t>(v >> (24 - 8 * k));
}

// A small valid PNG whose header then states another size (with the header's checksum mended).
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = runtime::make<BitmapData>(4, 4, true, 0xFF336699u)->encodePng();
    put32(png, 16, width);
    put32(png, 20, height);
    put32(png, 29, crc32Of(png.data() + 12, 17));
    return png;
}

// What SDL2_image writes of a 5 × 3 surface in its own encoder for `save`.
std::vector<uint8_t> writtenBySdlImage(int (*save)(SDL_Surface*, SDL_RWops*)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF20A040u);
    std::vector<uint8_t> out(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    int rc = save(s, rw);
    out.resize(rc == 0 ? static_cast<std::size_t>(SDL_RWtell(rw)) : 0);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(PngCodec, PngAndJpegAreReadWithTheSizeTheirHeaderStates) {
    auto jpeg = writtenBySdlImage([](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, 90); });
    auto png = writtenBySdlImage([](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
    for (const auto& [bytes, format] : {std::pair{jpeg, PngCodec::Format::Jpeg}, std::pair{png, PngCodec::Format::Png}}) {
        ASSERT_FALSE(bytes.empty());
        auto header = PngCodec::readHeader(bytes);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->format, format);
        EXPECT_EQ(header->width, 5);
        EXPECT_EQ(header->height, 3);
        auto image = PngCodec::decode(bytes);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 5);
        EXPECT_EQ(image->height, 3);
    }
}

TEST(PngCodec, OtherFormatsAreNotRead) {
    auto bmp = writtenBySdlImage([](SDL_Surface* s, SDL_RWops* rw) { return SDL_SaveBMP_RW(s, rw, 0); });
    ASSERT_FALSE(bmp.empty());
    const std::vector<std::vector<uint8_t>> others = {
        bmp,
        bytesOf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" height=\"20000\">"
                "<rect width=\"20000\" height=\"20000\" fill=\"red\"/></svg>"),
        bytesOf("GIF89a\x01\x00\x01\x00\x00\x00\x00;"),
    };
    for (const auto& bytes : others) {
        EXPECT_FALSE(PngCodec::readHeader(bytes).has_value());
        auto cost = testsupport::Cost::of([&] { EXPECT_FALSE(PngCodec::decode(bytes).has_value()); });
        EXPECT_TRUE(cost.refusesCheaply(bytes.size()));
    }
}

TEST(PngCodec, SizesBeyondTheLimitsAreRefusedBeforeDecoding) {
    // 16385 × 16385 exceeds a side; 8000 × 8000 fits the limits, but 89 bytes cannot hold it.
    const std::vector<std::pair<uint32_t, uint32_t>> sizes = {
        {100000, 100000}, {16385, 16385}, {16385, 1}, {8192, 8193}, {8000, 8000}, {0, 4}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        std::vector<uint8_t> png = pngClaiming(w, h);
        EXPECT_EQ(PngCodec::readHeader(png)->width, w);
        auto cost = testsupport::Cost::of([&] { EXPECT_FALSE(BitmapData::fromBytes(png)); });
        EXPECT_TRUE(cost.refusesCheaply(png.size()));
    }
    EXPECT_TRUE(BitmapData::fromBytes(pngClaiming(4, 4)));

    auto jpeg = writtenBySdlImage([](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, 90); });
    // The frame header's height and width, found the way the reader finds them.
    std::size_t at = 2;
    while (!(jpeg[at + 1] >= 0xC0 && jpeg[at + 1] <= 0xC2)) at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    jpeg[at + 5] = jpeg[at + 6] = jpeg[at + 7] = jpeg[at + 8] = 0xFF;
    EXPECT_EQ(PngCodec::readHeader(jpeg)->width, 65535);
    auto cost = testsupport::Cost::of([&] { EXPECT_FALSE(BitmapData::fromBytes(jpeg)); });
    EXPECT_TRUE(cost.refusesCheaply(jpeg.size()));
}

TEST(PngCodec, TruncatedHeadersAreNoImage) {
    std::vector<uint8_t> png = pngClaiming(4, 4);
    for (std::size_t n : {0u, 8u, 20u, 28u}) {
        std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(PngCodec::readHeader(cut).has_value()) << n;
        EXPECT_FALSE(PngCodec::decode(cut).has_value()) << n;
    }
    for (const std::string& jpeg : {std::string("\xFF\xD8"), std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10),
                                    std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00", 8), std::string("\xFF\xD8\xFF\xDA\x00\x02", 6)}) {
        EXPECT_FALSE(PngCodec::readHeader(bytesOf(jpeg)).has_value());
    }
}

// Bytes from base64 text.
std::vector<uint8_t> fromBase64(const std::string& text) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        std::size_t d = digits.find(c);
        if (d == std::string::npos) continue;
        bits = bits << 6 | static_cast<uint32_t>(d);
        if ((count += 6) >= 8) out.push_back(static_cast<uint8_t>(bits >> (count -= 8)));
    }
    return out;
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    std::size_t at = png.size();
    png.resize(at + 12 + data.size());
    put32(png, at, static_cast<uint32_t>(data.size()));
    std::copy(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(at + 4));
    std::copy(data.begin(), data.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    put32(png, at + 8 + data.size(), crc32Of(png.data() + at + 4, 4 + data.size()));
}

// A PNG of the kind with the given rows, palette and transparency chunk (none when empty).
std::vector<uint8_t> pngWith(uint32_t width, uint32_t height, uint8_t colour, uint8_t depth, bool interlaced,
                             const std::vector<uint8_t>& raw, const std::vector<uint8_t>& palette,
                             const std::vector<uint8_t>& transparency) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header(13, 0);
    put32(header, 0, width);
    put32(header, 4, height);
    header[8] = depth;
    header[9] = colour;
    header[12] = interlaced ? 1 : 0;
    appendChunk(png, "IHDR", header);
    if (!palette.empty()) appendChunk(png, "PLTE", palette);
    if (!transparency.empty()) appendChunk(png, "tRNS", transparency);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    // In two chunks, as encoders that split their data write it.
    std::size_t third = packed.size() / 3;
    appendChunk(png, "IDAT", {packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(third)});
    appendChunk(png, "IDAT", {packed.begin() + static_cast<std::ptrdiff_t>(third), packed.end()});
    appendChunk(png, "IEND", {});
    return png;
}

// A PNG of the colour type and depth whose rows (filter 0, pixel bytes counting up) are
// `raw`; a palette image gets a palette of 256 grey entries.
std::vector<uint8_t> pngOf(uint32_t width, uint32_t height, uint8_t colour, uint8_t depth, bool interlaced,
                           const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> palette;
    if (colour == 3)
        for (int i = 0; i < 256; ++i) palette.insert(palette.end(), 3, static_cast<uint8_t>(i));
    return pngWith(width, height, colour, depth, interlaced, raw, palette, {});
}

// The filtered rows an image of that size and kind holds, counted by walking its passes pixel
// row by pixel row (the plain way, beside the codec's own count).
std::vector<uint8_t> rowsOf(uint32_t width, uint32_t height, int bitsPerPixel, bool interlaced) {
    struct Pass {
        uint32_t x0, y0, dx, dy;
    };
    std::vector<Pass> passes = {{0, 0, 1, 1}};
    if (interlaced) passes = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::vector<uint8_t> raw;
    for (const Pass& p : passes) {
        uint32_t columns = 0;
        for (uint32_t x = p.x0; x < width; x += p.dx) ++columns;
        if (columns == 0) continue;
        for (uint32_t y = p.y0; y < height; y += p.dy) {
            raw.push_back(0);
            for (uint32_t b = 0; b < (columns * static_cast<uint32_t>(bitsPerPixel) + 7) / 8; ++b)
                raw.push_back(static_cast<uint8_t>(raw.size() * 37));
        }
    }
    return raw;
}

// A PNG whose chunk states 1.6 GB in a file of 105 bytes: refused as cut short before the
// decoder walks (and checksums) what is not there.
TEST(PngCodec, AChunkRunningPastTheEndIsRefusedBeforeTheDecoder) {
    const std::vector<uint8_t> png = fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAYAAACddGYaYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWEAAAAUSURBVHi"
        "cY/jPwPAfCBtAFAMyBwB7Kgj54sayowBg");
    ASSERT_EQ(png.size(), 105u);
    ASSERT_EQ(PngCodec::readHeader(png)->width, 3);
    std::string reason;
    auto cost = testsupport::Cost::of([&] { EXPECT_FALSE(PngCodec::decode(png, &reason)); });
    EXPECT_EQ(reason.rfind("it is cut short", 0), 0u) << reason;
    EXPECT_TRUE(cost.refusesCheaply(png.size()));
}

// Every colour type at its depths, plain and interlaced, at sizes whose passes are partly empty:
// the codec's count of the rows the data must hold agrees with the decoder, so no sound image
// is refused.
TEST(PngCodec, SoundImagesOfEveryKindPassTheChunkWalk) {
    struct Kind {
        uint8_t colour, depth;
        int bits;
    };
    const std::vector<Kind> kinds = {{0, 1, 1}, {0, 2, 2}, {0, 4, 4}, {0, 8, 8},  {0, 16, 16}, {2, 8, 24}, {2, 16, 48},
                                     {3, 1, 1}, {3, 4, 4}, {3, 8, 8}, {4, 8, 16}, {4, 16, 32}, {6, 8, 32}, {6, 16, 64}};
    const std::vector<std::pair<uint32_t, uint32_t>> sizes = {{1, 1}, {2, 3}, {5, 1}, {1, 7}, {9, 9}, {17, 4}};
    for (const Kind& k : kinds)
        for (const auto& [w, h] : sizes)
            for (bool interlaced : {false, true}) {
                SCOPED_TRACE(testing::Message() << "colour " << int(k.colour) << " depth " << int(k.depth) << " " << w
                                                << " x " << h << (interlaced ? " interlaced" : ""));
                std::string reason;
                auto image = PngCodec::decode(pngOf(w, h, k.colour, k.depth, interlaced, rowsOf(w, h, k.bits, interlaced)),
                                              &reason);
                ASSERT_TRUE(image) << reason;
                EXPECT_EQ(image->width, static_cast<int32_t>(w));
                EXPECT_EQ(image->height, static_cast<int32_t>(h));
            }
}

// Damage the chunk walk finds, each refused with its reason in words and without a line of the
// decoder's own on the error output.
TEST(PngCodec, DamagedPngsAreRefusedWithTheirReasonAndTheDecoderSaysNothing) {
    const std::vector<uint8_t> raw = rowsOf(40, 30, 32, false);
    const std::vector<uint8_t> good = pngOf(40, 30, 6, 8, false, raw);
    ASSERT_TRUE(PngCodec::decode(good));
    const std::size_t firstData = 8 + 25;  // the first IDAT chunk's length field
    struct Case {
        std::string name, reason;
        std::vector<uint8_t> png;
    };
    std::vector<Case> cases;
    for (std::size_t keep : {good.size() - 1, good.size() - 12, good.size() / 2, firstData + 10})
        cases.push_back({"cut to " + std::to_string(keep), "it is cut short",
                         {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep)}});
    {
        std::vector<uint8_t> flipped = good;
        flipped[firstData + 8 + 5] ^= 0x40;
        cases.push_back({"a data byte changed", "it is damaged: its IDAT chunk fails its checksum", flipped});
    }
    {
        // Data that does not inflate, under checksums that match it.
        std::vector<uint8_t> bad = raw;
        uLongf n = compressBound(static_cast<uLong>(bad.size()));
        std::vector<uint8_t> packed(n);
        compress(packed.data(), &n, bad.data(), static_cast<uLong>(bad.size()));
        packed.resize(n);
        packed[packed.size() - 2] ^= 0x55;  // the stream's own check
        std::vector<uint8_t> png(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(firstData));
        appendChunk(png, "IDAT", packed);
        appendChunk(png, "IEND", {});
        cases.push_back({"the stream's check changed", "it is damaged: its image data does not inflate", png});
    }
    {
        std::vector<uint8_t> shortRows(raw.begin(), raw.end() - 161);  // the last row gone
        cases.push_back({"a row missing", "it is cut short: its image data ends before its last row",
                         pngOf(40, 30, 6, 8, false, shortRows)});
        std::vector<uint8_t> longRows = raw;
        longRows.insert(longRows.end(), 161, 0);
        cases.push_back({"a row too many", "it is damaged: its image data holds more rows",
                         pngOf(40, 30, 6, 8, false, longRows)});
    }
    {
        std::vector<uint8_t> noData(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(firstData));
        appendChunk(noData, "IEND", {});
        cases.push_back({"no IDAT", "it holds no image data", noData});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(PngCodec::decode(c.png, &reason));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
    // Bytes after the end chunk are not the image's: the decoder never reads them.
    std::vector<uint8_t> trailing = good;
    trailing.insert(trailing.end(), 100, 0xAB);
    EXPECT_TRUE(PngCodec::decode(trailing));
}

}  // namespace

namespace {

// Every byte zlib's inflate gives in this program, counted on the way: the codec's own calls and
// those of any library that inflates.
std::atomic<uint64_t> inflatedBytes{0};

}  // namespace

extern "C" int inflate(z_streamp stream, int flush) {
    using Inflate = int (*)(z_streamp, int);
    static const Inflate real = reinterpret_cast<Inflate>(dlsym(RTLD_NEXT, "inflate"));
    const uLong before = stream->total_out;
    const int status = real(stream, flush);
    inflatedBytes += stream->total_out - before;
    return status;
}

namespace {

// The codec's own decoder against SDL2_image's over a seeded sweep of every colour type and
// depth, plain and interlaced, at sizes whose passes are partly empty, with every row filter,
// random palettes and palette transparency (single transparent entries, which SDL2_image keys,
// and graded ones): the same pixels, bit for bit.
TEST(PngCodec, TheDecoderAgreesWithSdlImageOverASeededSweep) {
    struct Kind {
        uint8_t colour, depth;
    };
    const std::vector<Kind> kinds = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16},
                                     {3, 1}, {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        for (int round = 0; round < 40; ++round) {
            const Kind k = kinds[random() % kinds.size()];
            const uint32_t w = 1 + random() % 19, h = 1 + random() % 13;
            const bool interlaced = random() % 2 == 0;
            const int bits = k.colour == 0 || k.colour == 3 ? k.depth : k.depth * (k.colour == 2 ? 3 : k.colour == 4 ? 2 : 4);
            std::vector<uint8_t> raw = rowsOf(w, h, bits, interlaced);
            // Random filters and samples, row by row as rowsOf laid them out.
            std::vector<uint32_t> rowStarts;
            {
                const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
                std::size_t at = 0;
                for (int p = 0; p < (interlaced ? 7 : 1); ++p) {
                    const uint32_t x0 = interlaced ? passes[p][0] : 0, y0 = interlaced ? passes[p][1] : 0;
                    const uint32_t dx = interlaced ? passes[p][2] : 1, dy = interlaced ? passes[p][3] : 1;
                    const uint32_t columns = w > x0 ? (w - x0 + dx - 1) / dx : 0, rows = h > y0 ? (h - y0 + dy - 1) / dy : 0;
                    if (columns == 0) continue;
                    const std::size_t length = (columns * static_cast<uint32_t>(bits) + 7) / 8 + 1;
                    for (uint32_t r = 0; r < rows; ++r, at += length) {
                        raw[at] = static_cast<uint8_t>(random() % 5);
                        for (std::size_t i = 1; i < length; ++i) raw[at + i] = static_cast<uint8_t>(random());
                    }
                }
                ASSERT_EQ(at, raw.size());
            }
            std::vector<uint8_t> palette, transparency;
            if (k.colour == 3) {
                const std::size_t colours = std::size_t{1} << k.depth;
                for (std::size_t i = 0; i < 3 * colours; ++i) palette.push_back(static_cast<uint8_t>(random()));
                const uint32_t style = random() % 3;
                const std::size_t entries = random() % (colours + 1);
                for (std::size_t i = 0; i < entries && style > 0; ++i)
                    transparency.push_back(style == 1 ? 255 : static_cast<uint8_t>(random()));
                if (style == 1 && entries > 0) transparency[random() % entries] = 0;
            }
            SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round << " colour " << int(k.colour)
                                            << " depth " << int(k.depth) << " " << w << " x " << h
                                            << (interlaced ? " interlaced" : "") << " tRNS " << transparency.size());
            const std::vector<uint8_t> png = pngWith(w, h, k.colour, k.depth, interlaced, raw, palette, transparency);
            std::string reason;
            auto ours = PngCodec::decode(png, &reason);
            auto theirs = testsupport::decodedBySdlImage(png, IMG_LoadPNG_RW);
            ASSERT_TRUE(ours) << reason;
            ASSERT_TRUE(theirs) << IMG_GetError();
            ASSERT_EQ(ours->pixels.size(), theirs->size());
            for (std::size_t i = 0; i < theirs->size(); ++i)
                ASSERT_EQ(ours->pixels[i], (*theirs)[i]) << "pixel " << i % w << ", " << i / w;
        }
    }
}

// A colour named by the transparency chunk of a grey or RGB image is transparent at its full
// depth, and no other is.
TEST(PngCodec, TheColourTheTransparencyChunkNamesIsTransparent) {
    // Grey 8-bit: samples 0, 128, 255 with 128 named.
    std::vector<uint8_t> grey = pngWith(3, 1, 0, 8, false, {0, 0, 128, 255}, {}, {0, 128});
    auto image = PngCodec::decode(grey);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0xFF000000u, 0x00808080u, 0xFFFFFFFFu}));
    // RGB 16-bit: only the exact 16-bit colour, not one with the same high bytes.
    std::vector<uint8_t> rgb = pngWith(2, 1, 2, 16, false, {0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0x35, 0x56, 0x78, 0x9A, 0xBC},
                                       {}, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
    image = PngCodec::decode(rgb);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0x0012569Au, 0xFF12569Au}));
}

// Keys below 8 bits are compared with the sample, not the scaled grey; 16-bit keys with the
// whole sample; an index past a short palette is opaque black, whatever tRNS says of the
// entries the palette has.
TEST(PngCodec, TransparencyKeysAndPaletteEdges) {
    struct Case {
        std::string name;
        std::vector<uint8_t> png;
        std::vector<uint32_t> pixels;
    };
    const std::vector<Case> cases = {
        {"grey 2-bit, key 2", pngWith(4, 1, 0, 2, false, {0, 0x1B}, {}, {0, 2}),
         {0xFF000000u, 0xFF555555u, 0x00AAAAAAu, 0xFFFFFFFFu}},
        {"grey 2-bit, key 170 (the scaled grey of 2)", pngWith(4, 1, 0, 2, false, {0, 0x1B}, {}, {0, 170}),
         {0xFF000000u, 0xFF555555u, 0xFFAAAAAAu, 0xFFFFFFFFu}},
        {"grey 16-bit, key 0x1234", pngWith(3, 1, 0, 16, false, {0, 0x12, 0x34, 0x12, 0x56, 0x34, 0x12}, {}, {0x12, 0x34}),
         {0x00121212u, 0xFF121212u, 0xFF343434u}},
        {"index past a 2-entry palette", pngWith(4, 1, 3, 2, false, {0, 0x1B}, {10, 20, 30, 40, 50, 60}, {0, 0}),
         {0x000A141Eu, 0x0028323Cu, 0xFF000000u, 0xFF000000u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        auto image = PngCodec::decode(c.png, &reason);
        ASSERT_TRUE(image) << reason;
        EXPECT_EQ(image->pixels, c.pixels);
    }
}

// The chunk and header rules of the format: each breach refused with its reason; an unknown
// ancillary chunk is passed over, and an empty data chunk anywhere adds no data.
TEST(PngCodec, ChunkAndHeaderRules) {
    const std::vector<uint8_t> raw = rowsOf(5, 3, 8, false);
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), 7});
    const std::vector<uint8_t> good = pngWith(5, 3, 3, 8, false, raw, palette, {0, 128});
    ASSERT_TRUE(PngCodec::decode(good));
    const std::size_t afterHeader = 8 + 25;
    // The good file with `chunk` inserted at `at`.
    auto with = [&](std::size_t at, const char* type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> chunk;
        appendChunk(chunk, type, data);
        std::vector<uint8_t> png = good;
        png.insert(png.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
        return png;
    };
    // The good file with the header's byte `at` set to `value` and its checksum mended.
    auto headerWith = [&](std::size_t at, uint8_t value) {
        std::vector<uint8_t> png = good;
        png[16 + at] = value;
        put32(png, 29, crc32Of(png.data() + 12, 17));
        return png;
    };
    const std::size_t endChunk = good.size() - 12;
    std::vector<uint8_t> header(good.begin() + 16, good.begin() + 29);
    std::vector<uint8_t> transparencyFirst = pngWith(5, 3, 3, 8, false, raw, {}, {0, 128});
    {
        std::vector<uint8_t> plte;
        appendChunk(plte, "PLTE", palette);
        const std::size_t idat = afterHeader + 12 + 2;  // after the tRNS chunk of 2 bytes
        transparencyFirst.insert(transparencyFirst.begin() + static_cast<std::ptrdiff_t>(idat), plte.begin(), plte.end());
    }
    std::vector<uint8_t> bigPalette = palette;
    bigPalette.resize(300 * 3, 9);
    std::vector<uint8_t> damagedTransparency = good;
    damagedTransparency[afterHeader + 12 + 768 + 8] ^= 1;  // the tRNS chunk's first byte
    struct Case {
        std::string name, reason;
        std::vector<uint8_t> png;
    };
    const std::vector<Case> refused = {
        {"compression 1", "it is damaged: its header states a compression method", headerWith(10, 1)},
        {"filter method 1", "it is damaged: its header states a filter method", headerWith(11, 1)},
        {"interlace 2", "it is damaged: its header states an interlace method", headerWith(12, 2)},
        {"an unknown critical chunk", "it is damaged: it holds a critical chunk ABCD", with(afterHeader, "ABCD", {1, 2})},
        {"a second IHDR", "it is damaged: it holds a second IHDR chunk", with(afterHeader, "IHDR", header)},
        {"tRNS before PLTE", "it is damaged: its tRNS chunk stands before its PLTE chunk", transparencyFirst},
        {"a palette of 300 entries", "it is damaged: its palette has more than 256 entries",
         pngWith(5, 3, 3, 8, false, raw, bigPalette, {})},
        {"a damaged tRNS", "it is damaged: its tRNS chunk fails its checksum", damagedTransparency},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_FALSE(PngCodec::decode(c.png, &reason));
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
    auto expected = PngCodec::decode(good);
    const std::size_t firstData = afterHeader + 12 + 768 + 12 + 2;
    const std::vector<Case> accepted = {
        {"an unknown ancillary chunk", "", with(afterHeader, "quIt", {1, 2})},
        {"an empty IDAT after the stream's end", "", with(endChunk, "IDAT", {})},
        {"an empty IDAT first", "", with(firstData, "IDAT", {})},
    };
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.name);
        std::string reason;
        auto image = PngCodec::decode(c.png, &reason);
        ASSERT_TRUE(image) << reason;
        EXPECT_EQ(image->pixels, expected->pixels);
    }
}

// A sound file cut at every length, each cut decoded from a copy of exactly its size: refused,
// as cut short once its header is whole.
TEST(PngCodec, EveryCutIsRefused) {
    std::vector<uint8_t> palette;
    for (int i = 0; i < 16; ++i) palette.insert(palette.end(), {uint8_t(16 * i), 3, 200});
    const std::vector<std::vector<uint8_t>> pngs = {
        pngWith(7, 5, 3, 4, true, rowsOf(7, 5, 4, true), palette, {0, 50, 100}),
        pngWith(6, 4, 0, 16, false, rowsOf(6, 4, 16, false), {}, {0, 9}),
    };
    for (const auto& png : pngs) {
        ASSERT_TRUE(PngCodec::decode(png));
        for (std::size_t n = 0; n < png.size(); ++n) {
            SCOPED_TRACE("cut to " + std::to_string(n));
            std::unique_ptr<uint8_t[]> copy(new uint8_t[n == 0 ? 1 : n]);
            std::memcpy(copy.get(), png.data(), n);
            std::string reason;
            ASSERT_FALSE(PngCodec::decode(std::span<const uint8_t>(copy.get(), n), &reason));
            if (n >= 8 + 25) {
                ASSERT_EQ(reason.rfind("it is cut short", 0), 0u) << reason;
            }
        }
    }
}

// A PNG's image data is inflated once, whether it is sound or refused for its rows.
TEST(PngCodec, APngsDataIsInflatedOnce) {
    struct Case {
        uint32_t w, h;
        uint8_t colour, depth;
        bool interlaced;
    };
    for (const Case& c : {Case{40, 30, 6, 8, false}, Case{33, 17, 2, 16, true}, Case{200, 3, 0, 4, false}}) {
        const int bits = c.colour == 0 ? c.depth : c.colour == 2 ? 3 * c.depth : 4 * c.depth;
        std::vector<uint8_t> raw = rowsOf(c.w, c.h, bits, c.interlaced);
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " colour " << int(c.colour));
        inflatedBytes = 0;
        ASSERT_TRUE(PngCodec::decode(pngWith(c.w, c.h, c.colour, c.depth, c.interlaced, raw, {}, {})));
        EXPECT_EQ(inflatedBytes.load(), raw.size());
        // One row too many: refused, its data inflated once to the row past the last.
        std::vector<uint8_t> longer = raw;
        longer.insert(longer.end(), raw.begin(), raw.begin() + 40);
        inflatedBytes = 0;
        std::string reason;
        EXPECT_FALSE(PngCodec::decode(pngWith(c.w, c.h, c.colour, c.depth, c.interlaced, longer, {}, {}), &reason));
        EXPECT_EQ(reason.rfind("it is damaged: its image data holds more rows", 0), 0u) << reason;
        EXPECT_LE(inflatedBytes.load(), raw.size() + 1);
    }
}

// A JPEG made by SDL2_image's encoder of a picture of noise.
std::vector<uint8_t> noiseJpeg(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    std::mt19937 random(7);
    SDL_LockSurface(s);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    SDL_UnlockSurface(s);
    std::vector<uint8_t> out(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    int rc = IMG_SaveJPG_RW(s, rw, 0, 90);
    out.resize(rc == 0 ? static_cast<std::size_t>(SDL_RWtell(rw)) : 0);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// A JPEG cut short, or whose frame header states far more pixels than its scans can hold, is
// refused with its reason before any bitmap is made; a sound one, and one with bytes after its
// end marker, decode.
TEST(PngCodec, ACutShortJpegIsRefusedWithItsReason) {
    const std::vector<uint8_t> jpeg = noiseJpeg(40, 24);
    ASSERT_GT(jpeg.size(), 400u);
    ASSERT_TRUE(PngCodec::decode(jpeg));
    std::vector<uint8_t> trailing = jpeg;
    trailing.insert(trailing.end(), 50, 0xAB);
    EXPECT_TRUE(PngCodec::decode(trailing));
    // Where the frame header and the first scan stand.
    std::size_t frame = 2, scan = 0;
    while (!(jpeg[frame + 1] >= 0xC0 && jpeg[frame + 1] <= 0xC2)) frame += 2 + (std::size_t{jpeg[frame + 2]} << 8 | jpeg[frame + 3]);
    for (scan = frame; jpeg[scan + 1] != 0xDA;) scan += 2 + (std::size_t{jpeg[scan + 2]} << 8 | jpeg[scan + 3]);

    struct Case {
        std::string name, reason;
        std::vector<uint8_t> jpeg;
    };
    std::vector<Case> cases;
    for (std::size_t keep : {jpeg.size() - 2, jpeg.size() / 2, scan + 20, scan + 2})
        cases.push_back({"cut to " + std::to_string(keep), "it is cut short",
                         {jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(keep)}});
    {
        // 8192 x 8192, within the pixel bound, from the scans of 40 x 24.
        std::vector<uint8_t> claiming = jpeg;
        claiming[frame + 5] = 0x20;
        claiming[frame + 6] = 0x00;
        claiming[frame + 7] = 0x20;
        claiming[frame + 8] = 0x00;
        ASSERT_EQ(PngCodec::readHeader(claiming)->width, 8192);
        cases.push_back({"8192 x 8192 stated", "it is cut short: its scans hold ", claiming});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        auto cost = testsupport::Cost::of([&] { EXPECT_FALSE(BitmapData::fromBytes(c.jpeg)); });
        EXPECT_TRUE(cost.refusesCheaply(c.jpeg.size()));
        EXPECT_FALSE(PngCodec::decode(c.jpeg, &reason));
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
}

}  // namespace
