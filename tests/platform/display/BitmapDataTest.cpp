/*
 * Exercises the pixel operations of BitmapData, from creation and single pixels through fills,
 * copies and colour changes to disposal and drawing. Typically a case builds a tiny bitmap,
 * applies one operation and compares the whole pixel array row by row, so a stray write shows up
 * as well as a wrong colour. Colours are 0xAARRGGBB, with the colour channels not multiplied by
 * alpha. Two rules recur: an opaque bitmap keeps alpha 255 whichever operation writes to it here,
 * and areas reaching past the edges are clipped rather than refused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/utils/ByteArray.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/PixelAssert.h"

using platform::display::BitmapData;
using platform::geom::ColorTransform;
using platform::geom::Point;
using platform::geom::Rectangle;
using runtime::make;
using runtime::Ref;
using testsupport::bitmapOf;
using testsupport::pixelsNear;
using testsupport::pixelsOf;

namespace {

constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF;
constexpr uint32_t H = 0x80FF0000;  // half-transparent red
// Transparent black, the usual starting fill, against which painted pixels stand out.
constexpr uint32_t O = 0;

}  // namespace

TEST(BitmapData, CreationAndFill) {
    struct Case {
        int w, h;
        bool transparent;
        uint32_t fill, want;
    } cases[] = {
        {2, 3, true, 0x12345678, 0x12345678},
        {2, 3, false, 0x12345678, 0xFF345678},  // no transparency: alpha stays 255
        {1, 1, true, 0, 0},
    };
    for (const auto& c : cases) {
        auto bmp = make<BitmapData>(c.w, c.h, c.transparent, c.fill);
        EXPECT_EQ(bmp->get_width(), c.w);
        EXPECT_EQ(bmp->get_height(), c.h);
        EXPECT_EQ(bmp->get_rect(), Rectangle(0, 0, c.w, c.h));
        EXPECT_EQ(bmp->get_transparent(), c.transparent);
        // The last pixel, (1, 2) in a 2 x 3 bitmap, shows that the fill reached the far corner.
        // getPixel leaves the alpha out, so 0xFF345678 reads as 0x345678.
        EXPECT_EQ(bmp->getPixel32(c.w - 1, c.h - 1), c.want);
        EXPECT_EQ(bmp->getPixel(0, 0), c.want & 0xFFFFFF);
    }
    // Without further arguments a bitmap can hold transparency but starts as opaque white. The
    // copyPixels cases below rely on this for their white destination.
    auto byDefault = make<BitmapData>(1, 1);
    EXPECT_TRUE(byDefault->get_transparent());
    EXPECT_EQ(byDefault->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(make<BitmapData>(-3, 2)->get_width(), 0);
    EXPECT_THROW(make<BitmapData>(BitmapData::kMaxSide + 1, 1), runtime::Error);
    // Here each side is allowed and only the pixel count is too large, unlike the line before,
    // where the side alone is.
    EXPECT_THROW(make<BitmapData>(BitmapData::kMaxSide, BitmapData::kMaxSide), runtime::Error);
}

TEST(BitmapData, CreatedByNameWithDefaults) {
    // Only width and height are passed, so creation through the class info has to fill in the same
    // defaults as the constructor: transparent, and filled with opaque white.
    auto made = BitmapData::staticClassInfo().create({runtime::Value(3), runtime::Value(2)});
    auto bmp = std::dynamic_pointer_cast<BitmapData>(made);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->get_width(), 3);
    EXPECT_TRUE(bmp->get_transparent());
    EXPECT_EQ(bmp->getPixel32(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(bmp->getProperty("height").asInt(), 2);
}

TEST(BitmapData, PixelReadsAndWritesOutsideDoNothing) {
    auto bmp = make<BitmapData>(2, 2, true, 0x80112233u);
    // The version counts as a change marker: ignored writes must leave it alone, and a write that
    // lands must raise it.
    const uint64_t v = bmp->version();
    // The last pair would overflow an offset such as y * width + x if that were computed before
    // the bounds check.
    const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT32_MIN, INT32_MAX}};
    for (auto [x, y] : outside) {
        EXPECT_EQ(bmp->getPixel32(x, y), 0u);
        EXPECT_EQ(bmp->getPixel(x, y), 0u);
        bmp->setPixel32(x, y, W);
        bmp->setPixel(x, y, W);
    }
    EXPECT_EQ(bmp->version(), v);
    bmp->setPixel(1, 0, 0xAABBCC);  // keeps the pixel's alpha
    EXPECT_EQ(bmp->getPixel32(1, 0), 0x80AABBCCu);
    EXPECT_GT(bmp->version(), v);
    bmp->setPixel32(0, 1, 0x01020304);
    EXPECT_EQ(bmp->getPixel32(0, 1), 0x01020304u);
    auto opaque = make<BitmapData>(1, 1, false, 0u);
    opaque->setPixel32(0, 0, 0x01020304);
    EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF020304u);
}

TEST(BitmapData, FillRectIsClippedAndTruncated) {
    struct Case {
        Rectangle rect;
        // Position and size are truncated separately, before clipping. In the third case x 0.9 and
        // width 1.9 become 0 and 1, so one pixel is painted; truncating the right edge, 2.8, would
        // paint two. In the second, a start of -2 and a size of 3 leave only (0, 0).
        std::vector<uint32_t> want;  // 3 × 2
    } cases[] = {
        {{1, 0, 5, 1}, {O, R, R, O, O, O}},
        {{-2, -2, 3, 3}, {R, O, O, O, O, O}},
        {{0.9, 1.7, 1.9, 1}, {O, O, O, R, O, O}},  // x 0, y 1, width 1, height 1
        {{0, 0, -1, 2}, {O, O, O, O, O, O}},
        {{0, 0, 1e300, 1e300}, {O, O, O, O, O, O}},  // 1e300 wraps modulo 2^32 to 0
        {{3, 0, 1, 1}, {O, O, O, O, O, O}},
    };
    for (const auto& c : cases) {
        auto bmp = make<BitmapData>(3, 2, true, 0u);
        bmp->fillRect(c.rect, R);
        EXPECT_TRUE(pixelsNear(pixelsOf(*bmp), c.want, 3)) << c.rect.toString();
    }
    auto opaque = make<BitmapData>(1, 1, false, 0u);
    opaque->fillRect(opaque->get_rect(), 0x00123456);
    EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF123456u);
}

TEST(BitmapData, CopyPixels) {
    // Source 2 × 2: R G / B H; destination 3 × 3 filled with white.
    struct Case {
        const char* name;
        Rectangle sourceRect;
        Point dest;
        bool merge;
        // Clipping the source moves the destination by the same amount: a rectangle from (-1, -1)
        // loses one row and one column, so source (0, 0) lands on (1, 1), index 4. In the merge
        // case half-transparent red over white keeps red at 255 and leaves 255 * (1 - 128 / 255) =
        // 127, or 0x7F, in green and blue.
        std::vector<uint32_t> want;
    } cases[] = {
        {"replace, alpha included", {0, 0, 2, 2}, {1, 1}, false, {W, W, W, W, R, G, W, B, H}},
        {"merge blends", {0, 0, 2, 2}, {1, 1}, true, {W, W, W, W, R, G, W, B, 0xFFFF7F7F}},
        {"source clipped, destination shifts",
         {-1, -1, 2, 2},
         {0, 0},
         false,
         {W, W, W, W, R, W, W, W, W}},
        {"destination clipped", {0, 0, 2, 2}, {-1, 2}, false, {W, W, W, W, W, W, G, W, W}},
        {"part rectangle", {1, 0, 1, 2}, {0, 0}, false, {G, W, W, H, W, W, W, W, W}},
        {"outside", {0, 0, 2, 2}, {3, 0}, false, {W, W, W, W, W, W, W, W, W}},
    };
    auto source = bitmapOf(2, 2, {R, G, B, H});
    for (const auto& c : cases) {
        auto dest = make<BitmapData>(3, 3);
        dest->copyPixels(*source, c.sourceRect, c.dest, nullptr, nullptr, c.merge);
        EXPECT_TRUE(pixelsNear(pixelsOf(*dest), c.want, 3, 1)) << c.name;
    }
}

TEST(BitmapData, CopyPixelsWithAlphaBitmapAndOverlap) {
    auto source = bitmapOf(2, 1, {R, G});
    auto mask = bitmapOf(3, 1, {0xFF000000, 0x80000000, 0x00000000});
    auto dest = make<BitmapData>(2, 1, true, 0u);
    Point alphaPoint(1, 0);  // source (0, 0) takes the mask's (1, 0)
    // Source (1, 0) takes the mask's (2, 0), whose alpha is 0. Its green stays in the result all
    // the same, because without merging only the alpha is scaled and the pixel replaces what was
    // there.
    dest->copyPixels(*source, source->get_rect(), {0, 0}, mask.get(), &alphaPoint, false);
    EXPECT_TRUE(pixelsNear(pixelsOf(*dest), {0x80FF0000, 0x0000FF00}, 2));

    // Copy within one bitmap onto an overlapping area reads the pixels as they were.
    auto strip = bitmapOf(4, 1, {R, G, B, W});
    // Copying in place from left to right would spread the first pixel and give R R R R, so the
    // order of reading matters here.
    strip->copyPixels(*strip, {0, 0, 3, 1}, {1, 0});
    EXPECT_TRUE(pixelsNear(pixelsOf(*strip), {R, R, G, B}, 4));
}

TEST(BitmapData, CopyChannel) {
    auto source = bitmapOf(2, 1, {0x40123456, 0xC0ABCDEF});
    auto dest = make<BitmapData>(2, 1, true, 0xFF000000u);
    // Each call changes one channel and leaves the other three. Alpha 0x40 turns the first pixel
    // from 0xFF000000 into 0x40000000, then the source's green 0x34 goes into red and gives
    // 0x40340000.
    dest->copyChannel(*source, source->get_rect(), {0, 0}, BitmapData::ALPHA, BitmapData::ALPHA);
    dest->copyChannel(*source, source->get_rect(), {0, 0}, BitmapData::GREEN, BitmapData::RED);
    EXPECT_TRUE(pixelsNear(pixelsOf(*dest), {0x40340000, 0xC0CD0000}, 2));
    const uint64_t v = dest->version();
    dest->copyChannel(*source, source->get_rect(), {0, 0}, 3, BitmapData::RED);  // not one channel
    EXPECT_EQ(dest->version(), v);
    auto opaque = make<BitmapData>(1, 1, false, 0u);
    opaque->copyChannel(*source, source->get_rect(), {0, 0}, BitmapData::ALPHA, BitmapData::ALPHA);
    EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF000000u);
}

TEST(BitmapData, ColorTransformClampsInsideTheRectangle) {
    auto bmp = bitmapOf(2, 1, {0x80808080, 0x80808080});
    // Each channel is multiplied, then offset, then held within 0 to 255. From 128, red gives 256
    // and becomes 255, green 64, blue 328 and becomes 255, alpha 64. The rectangle starts at x 1,
    // so the left pixel stays as it was.
    bmp->colorTransform({1, 0, 5, 5}, ColorTransform(2, 0.5, 1, 1, 0, 0, 200, -64));
    EXPECT_TRUE(pixelsNear(pixelsOf(*bmp), {0x80808080, 0x40FF40FF}, 2));
}

TEST(BitmapData, GetPixelsGivesArgbBytesOfTheClippedArea) {
    auto bmp = bitmapOf(2, 2, {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10});
    // The clipped area is the right column, two pixels of four bytes each, in the order alpha,
    // red, green, blue whatever the machine's own byte order.
    auto bytes = bmp->getPixelBytes({1, 0, 5, 5});
    EXPECT_EQ(bytes, (std::vector<uint8_t>{5, 6, 7, 8, 13, 14, 15, 16}));
    auto array = bmp->getPixels(bmp->get_rect());
    EXPECT_EQ(array->get_length(), 16);
    // The position stands at the start, so a caller can read at once without rewinding.
    EXPECT_EQ(array->get_position(), 0);
    EXPECT_TRUE(bmp->getPixelBytes({0, 0, 0, 2}).empty());
}

TEST(BitmapData, CloneIsIndependent) {
    auto bmp = bitmapOf(2, 1, {R, H});
    auto copy = bmp->clone();
    // The original is changed after cloning; with a shared pixel buffer the copy's first pixel
    // would turn blue too.
    bmp->setPixel32(0, 0, B);
    EXPECT_TRUE(pixelsNear(pixelsOf(*copy), {R, H}, 2));
    EXPECT_TRUE(copy->get_transparent());
    EXPECT_FALSE(make<BitmapData>(1, 1, false)->clone()->get_transparent());
}

TEST(BitmapData, DisposedBitmapIgnoresEverything) {
    auto bmp = make<BitmapData>(4, 4, true, R);
    auto other = make<BitmapData>(4, 4, true, G);
    bmp->dispose();
    // A second dispose has to be harmless.
    bmp->dispose();
    EXPECT_TRUE(bmp->disposed());
    EXPECT_EQ(bmp->get_width(), 0);
    EXPECT_EQ(bmp->get_height(), 0);
    bmp->setPixel32(0, 0, W);
    bmp->fillRect({0, 0, 4, 4}, W);
    bmp->copyPixels(*other, other->get_rect(), {0, 0});
    bmp->colorTransform({0, 0, 4, 4}, ColorTransform(0, 0, 0, 0));
    bmp->draw(*other);
    bmp->lock();
    bmp->unlock();
    bmp->dumpBits();
    EXPECT_EQ(bmp->getPixel32(0, 0), 0u);
    EXPECT_TRUE(bmp->getPixelBytes({0, 0, 4, 4}).empty());
    // Cloning a disposed bitmap gives another disposed bitmap, not null, so the chained call
    // works.
    EXPECT_TRUE(bmp->clone()->disposed());
    // A disposed source gives nothing either.
    other->copyPixels(*bmp, {0, 0, 4, 4}, {0, 0});
    // Even the replacing copy above must leave the destination as it was, not clear it.
    other->draw(*bmp);
    EXPECT_EQ(other->getPixel32(0, 0), G);
}

TEST(BitmapData, DrawBitmapThroughMatrix) {
    auto source = bitmapOf(2, 1, {R, G});
    auto dest = make<BitmapData>(3, 2, true, 0u);
    platform::geom::Matrix m;
    m.translate(1, 1);
    dest->draw(*source, m);
    EXPECT_TRUE(pixelsNear(pixelsOf(*dest), {O, O, O, O, R, G}, 3));
    Rectangle clip(0, 0, 2, 2);
    auto clipped = make<BitmapData>(3, 2, true, 0u);
    // The clip is in the destination's coordinates. It covers x 0 and 1, so red at (1, 1) stays
    // and green at (2, 1) is cut; measured in the source's own coordinates it would have kept
    // both.
    clipped->draw(*source, m, nullptr, platform::display::BlendMode::NORMAL, &clip);
    EXPECT_TRUE(pixelsNear(pixelsOf(*clipped), {O, O, O, O, R, O}, 3));
}
