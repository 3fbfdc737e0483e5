/*
 * Checks reading and writing of PNG data with a 3 x 2 picture that mixes full, partial and zero
 * alpha. One case reads a file from a foreign writer, one goes through our own encoder and back,
 * and one feeds input that must give null. The foreign file matters because an encoder and decoder
 * sharing a mistake would still agree.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/support/TestDir.h"

using platform::display::BitmapData;
using runtime::make;
using testsupport::bitmapOf;
using testsupport::pixelsNear;
using testsupport::pixelsOf;

namespace {

// Stored as 0xAARRGGBB, row by row. The last value, with alpha 1, would lose its colour if it were
// multiplied by alpha on the way.
const std::vector<uint32_t> kPixels = {0xFFFF0000, 0x8000FF00, 0x00000000,
                                       0x400000FF, 0xFFFFFFFF, 0x01020304};


// A 3 × 2 PNG written by SDL2_image (libpng), independent of our own encoder.
std::string writeWithSdlImage(const std::string& dir) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    // Rows lie pitch bytes apart, which may be more than 3 * 4 = 12.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4) =
                kPixels[std::size_t(y * 3 + x)];
    std::string path = dir + "/tiny.png";
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0 ? path : std::string();
}

}  // namespace

TEST(BitmapDataPng, LoadsFileWrittenByLibpng) {
    std::string path = writeWithSdlImage(testsupport::makeTestDir("png"));
    ASSERT_FALSE(path.empty());
    auto bmp = BitmapData::fromFile(path);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->get_width(), 3);
    EXPECT_EQ(bmp->get_height(), 2);
    EXPECT_TRUE(bmp->get_transparent());
    EXPECT_TRUE(pixelsNear(pixelsOf(*bmp), kPixels, 3));
    EXPECT_TRUE(BitmapData::load(path));
}

TEST(BitmapDataPng, EncodeDecodeRoundTrip) {
    auto bmp = make<BitmapData>(3, 2, true, 0u);
    for (int i = 0; i < 6; ++i) bmp->setPixel32(i % 3, i / 3, kPixels[std::size_t(i)]);
    std::vector<uint8_t> png = bmp->encodePng();
    ASSERT_GT(png.size(), 8u);
    auto back = BitmapData::fromBytes(png);
    ASSERT_TRUE(back);
    EXPECT_TRUE(pixelsNear(pixelsOf(*back), kPixels, 3));
}

TEST(BitmapDataPng, BadDataGivesNull) {
    const std::vector<uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
    EXPECT_FALSE(BitmapData::fromBytes(garbage));
    EXPECT_FALSE(BitmapData::fromBytes({}));
    EXPECT_FALSE(BitmapData::fromFile(testsupport::makeTestDir("png") + "/missing.png"));
    // A valid PNG cut short.
    auto bmp = make<BitmapData>(8, 8, true, 0x80402010u);
    std::vector<uint8_t> png = bmp->encodePng();
    // The cut removes the closing chunk, and a partly filled bitmap must not come back.
    png.resize(png.size() / 2);
    EXPECT_FALSE(BitmapData::fromBytes(png));
    // PNG does not allow a zero width or height, so there are no bytes to give.
    EXPECT_TRUE(make<BitmapData>(0, 0)->encodePng().empty());
}
