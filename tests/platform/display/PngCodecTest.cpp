#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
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

// A PNG of the colour type and depth whose rows (filter 0, pixel bytes counting up) are
// `raw`; a palette image gets a palette of 256 grey entries.
std::vector<uint8_t> pngOf(uint32_t width, uint32_t height, uint8_t colour, uint8_t depth, bool interlaced,
                           const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header(13, 0);
    put32(header, 0, width);
    put32(header, 4, height);
    header[8] = depth;
    header[9] = colour;
    header[12] = interlaced ? 1 : 0;
    appendChunk(png, "IHDR", header);
    if (colour == 3) {
        std::vector<uint8_t> palette;
        for (int i = 0; i < 256; ++i) palette.insert(palette.end(), 3, static_cast<uint8_t>(i));
        appendChunk(png, "PLTE", palette);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    // In two chunks, as encoders that split their data write it.
    std::size_t half = packed.size() / 2;
    appendChunk(png, "IDAT", {packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(half)});
    appendChunk(png, "IDAT", {packed.begin() + static_cast<std::ptrdiff_t>(half), packed.end()});
    appendChunk(png, "IEND", {});
    return png;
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
