/*
 * Checks the two limits on bitmap size, one on each side and one on the pixel count. They are
 * static state of BitmapData, so a value set once is felt by direct construction, PNG decoding and
 * a text field's rendered picture alike. The cases first pin how the limits are set, refused and
 * reset, then try each of those three routes just under and beyond them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/Loop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/text/Font.h"
#include "platform/text/TextField.h"
#include "runtime/Error.h"

using platform::display::BitmapData;
using platform::display::PngCodec;
using runtime::make;

namespace {

// Lowers nothing itself; every case that lowers the limits has them restored here, since a
// case shares its process with the rest of the suite.
class BitmapDataLimitsTest : public ::testing::Test {
protected:
    // GoogleTest calls this even after a failed ASSERT has ended a case early, so a case need not
    // restore the limits itself.
    void TearDown() override {
        BitmapData::resetLimits();
        platform::text::Font::reset();
        platform::Loop::reset();
    }
};

// Turns an attempt to construct into a string that can be compared: the error's text if the
// constructor throws runtime::Error, otherwise "made".
std::string bitmapDataLimitsError(int32_t w, int32_t h) {
    try {
        make<BitmapData>(w, h);
    } catch (const runtime::Error& e) {
        return e.text();
    }
    return "made";
}

}  // namespace

TEST_F(BitmapDataLimitsTest, TheProgramsLimitsHoldUntilLoweredAndComeBackOnReset) {
    EXPECT_EQ(BitmapData::maxSide(), 16384);
    // 1 << 26 is 67108864 pixels, a quarter of 16384 x 16384, so a bitmap with both sides at the
    // limit is still too large.
    EXPECT_EQ(BitmapData::maxPixels(), int64_t{1} << 26);
    BitmapData::setLimits(64, 1024);
    EXPECT_EQ(BitmapData::maxSide(), 64);
    EXPECT_EQ(BitmapData::maxPixels(), 1024);
    BitmapData::resetLimits();
    EXPECT_EQ(BitmapData::maxSide(), BitmapData::kMaxSide);
    EXPECT_EQ(BitmapData::maxPixels(), BitmapData::kMaxPixels);
    EXPECT_EQ(bitmapDataLimitsError(BitmapData::kMaxSide, 1), "made");
}

TEST_F(BitmapDataLimitsTest, LimitsBeyondTheProgramsOwnOrBelowOneAreRefused) {
    const std::pair<int32_t, int64_t> refused[] = {
        {0, 1024}, {64, 0}, {-1, 1024}, {BitmapData::kMaxSide + 1, 1024}, {64, BitmapData::kMaxPixels + 1}};
    for (const auto& [side, pixels] : refused) {
        SCOPED_TRACE(std::to_string(side) + ", " + std::to_string(pixels));
        EXPECT_THROW(BitmapData::setLimits(side, pixels), runtime::Error);
        // Both values must be intact after a throw, so neither argument may be stored before both
        // are checked. With {64, 0}, storing early would leave a side of 64 behind.
        EXPECT_EQ(BitmapData::maxSide(), BitmapData::kMaxSide);
        EXPECT_EQ(BitmapData::maxPixels(), BitmapData::kMaxPixels);
    }
    BitmapData::setLimits(BitmapData::kMaxSide, BitmapData::kMaxPixels);
    EXPECT_EQ(BitmapData::maxSide(), BitmapData::kMaxSide);
}

TEST_F(BitmapDataLimitsTest, BitmapsBeyondLoweredLimitsAreRefusedAndOnesAtThemAreMade) {
    BitmapData::setLimits(64, 1024);
    const struct {
        int32_t w, h;
        const char* want;
    } cases[] = {
        {64, 16, "made"},   // the side and the pixel count both at the limit
        {32, 32, "made"},
        {1, 64, "made"},
        {-5, 900, "Invalid BitmapData size"},  // a negative side counts as 0, the other is too long
        {65, 1, "Invalid BitmapData size"},
        {1, 65, "Invalid BitmapData size"},
        {64, 17, "Invalid BitmapData size"},  // 1088 pixels
        {33, 32, "Invalid BitmapData size"},
    };
    // 65 x 1 has few pixels and can only fail on its side, while 33 x 32 = 1056 has legal sides
    // and fails on the count alone.
    for (const auto& c : cases)
        EXPECT_EQ(bitmapDataLimitsError(c.w, c.h), c.want) << c.w << " x " << c.h;
}

TEST_F(BitmapDataLimitsTest, AnImageWhoseHeaderStatesMoreThanTheLoweredLimitsIsRefused) {
    // Both images are encoded before the limits drop, since a 40 x 20 bitmap could not be made
    // with a side limit of 32.
    std::vector<uint8_t> wide = make<BitmapData>(40, 20, true, 0xFF336699u)->encodePng();
    std::vector<uint8_t> small = make<BitmapData>(16, 16, true, 0xFF336699u)->encodePng();
    BitmapData::setLimits(32, 512);
    std::string reason;
    EXPECT_FALSE(PngCodec::decode(wide, &reason));  // a side beyond 32
    EXPECT_EQ(reason, "its size 40 x 20 is beyond what a bitmap may hold");
    EXPECT_FALSE(BitmapData::fromBytes(wide));
    BitmapData::setLimits(64, 512);  // 800 pixels beyond 512
    EXPECT_FALSE(BitmapData::fromBytes(wide));
    auto decoded = BitmapData::fromBytes(small);  // 256 pixels
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->getPixel32(15, 15), 0xFF336699u);
}

TEST_F(BitmapDataLimitsTest, ATextFieldsPictureIsClampedToTheLoweredLimits) {
    ::assets::registerEmbeddedResources();  // the fallback font
    auto field = make<platform::text::TextField>();
    field->set_text("limits");
    field->set_width(200);
    field->set_height(100);
    BitmapData::setLimits(64, 1024);
    // The limits apply at rendering, not when the field is sized: 200 is cut to 64 columns, which
    // use up 1024 pixels in 16 rows.
    auto picture = field->renderedBitmap();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_width(), 64);  // the side, then the rows the pixel count leaves
    EXPECT_EQ(picture->get_height(), 16);
    BitmapData::resetLimits();
    // The field itself has not changed, yet the clamped picture must not be handed out again.
    picture = field->renderedBitmap();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_width(), 200);
    EXPECT_EQ(picture->get_height(), 100);
}
