#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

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

}  // namespace
