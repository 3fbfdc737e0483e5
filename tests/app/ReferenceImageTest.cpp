// Reference images: a frame sampled per game pixel through the placement at any scale, the
// comparison's two tolerances, and the files written on a failure or on purpose.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ReferenceImage.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDir.h"

namespace {

using testsupport::ReferenceImage;
using Placement = ReferenceImage::Placement;
using Tolerance = ReferenceImage::Tolerance;

// No colour from gameColour() equals this one: green 0x34 needs y = 4 and red 0x12 needs x = 222
// (both modulo 256), which gives blue 0x6A, not 0x56. A sample taken from the letterbox by mistake
// therefore shows as a difference.
constexpr uint32_t kLetterbox = 0xFF123456;

// Neighbouring game pixels differ in every channel.
uint32_t gameColour(int32_t x, int32_t y) {
    // One step right moves red by 7 and blue by 5, one step down moves green by 13 and blue by 5,
    // modulo 256, so a sample that is one pixel off differs in at least two channels. Pixel (1, 0)
    // is 0xFF070005.
    return 0xFF000000 | uint32_t(x * 7 & 0xFF) << 16 | uint32_t(y * 13 & 0xFF) << 8 |
           uint32_t((x + y) * 5 & 0xFF);
}

ReferenceImage gameImage(int32_t width = ReferenceImage::kGameWidth,
                         int32_t height = ReferenceImage::kGameHeight) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) pixels.push_back(gameColour(x, y));
    return ReferenceImage(width, height, std::move(pixels));
}

// The game drawn into a window as a nearest-neighbour scaler would: each window pixel shows the
// game pixel under its centre, the letterbox elsewhere.
std::vector<uint32_t> windowFrame(const ReferenceImage& game, int32_t width, int32_t height,
                                  const Placement& placement) {
    std::vector<uint32_t> frame(std::size_t(width) * height, kLetterbox);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // The floor matters left of and above the game: at offset 152 and scale 8/3, window
            // row 151 gives -0.19, which floors to -1 and stays letterbox, where a plain cast
            // would cut it to row 0.
            double gx = std::floor((x + 0.5 - placement.offsetX) / placement.scaleX);
            double gy = std::floor((y + 0.5 - placement.offsetY) / placement.scaleY);
            if (gx >= 0 && gy >= 0 && gx < game.width() && gy < game.height())
                frame[std::size_t(y) * width + x] = game.pixel(int32_t(gx), int32_t(gy));
        }
    return frame;
}

// Moves the green channel of count pixels by exactly delta, at indices 0, 37, 74 and so on. The
// image needs more than (count - 1) * 37 pixels, as the index is not checked.
ReferenceImage withChanged(const ReferenceImage& image, int count, int delta) {
    std::vector<uint32_t> pixels = image.pixels();
    for (int i = 0; i < count; ++i) {
        uint32_t& p = pixels[std::size_t(i) * 37];
        uint32_t green = (p >> 8) & 0xFF;
        // Going down from 128 upwards and up below it keeps green within 0 to 255 for a delta up
        // to 128, so nothing spills into red.
        green = green >= 128 ? green - delta : green + delta;
        p = (p & 0xFFFF00FF) | green << 8;
    }
    return ReferenceImage(image.width(), image.height(), std::move(pixels));
}

struct SamplingCase {
    const char* what;
    int32_t width, height;
    Placement placement;
};

TEST(ReferenceImageTest, SamplesEachGamePixelAtItsCentreWhateverTheScale) {
    const ReferenceImage game = gameImage();
    // Placements read scaleX, scaleY, offsetX, offsetY. At 1280 x 1024 the scale 1280 / 480 makes
    // the game 720 high, leaving (1024 - 720) / 2 = 152 above it.
    const SamplingCase cases[] = {
        {"unscaled", 480, 270, {1, 1, 0, 0}},
        {"the headless stage at 2x", 960, 540, {2, 2, 0, 0}},
        {"full screen at 1280 x 1024", 1280, 1024, {1280.0 / 480, 1280.0 / 480, 0, 152}},
        {"pillarboxed at 3x", 1500, 810, {3, 3, 30, 0}},
    };
    for (const SamplingCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> frame = windowFrame(game, c.width, c.height, c.placement);
        ReferenceImage sampled = ReferenceImage::sample(frame.data(), c.width, c.height, c.placement);
        ASSERT_EQ(sampled.width(), 480);
        ASSERT_EQ(sampled.height(), 270);
        EXPECT_EQ(sampled.countDifferences(game, 0), 0);
    }
}

TEST(ReferenceImageTest, ScreenGrabsSampleAsFramesDoAndAlphaIsIgnored) {
    const ReferenceImage game = gameImage(40, 30);
    const Placement placement{2.5, 2.5, 5, 0};
    std::vector<uint32_t> frame = windowFrame(game, 110, 80, placement);
    std::vector<uint8_t> rgba;
    for (uint32_t p : frame) {
        rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(0)});
    }
    for (uint32_t& p : frame) p &= 0x00FFFFFF;  // a read-back with no alpha
    ReferenceImage fromArgb = ReferenceImage::sample(frame.data(), 110, 80, placement, 40, 30);
    ReferenceImage fromRgba = ReferenceImage::sampleRgba(rgba.data(), 110, 80, placement, 40, 30);
    // The game's pixels have alpha 0xFF and both inputs have 0, so equality shows that sampling
    // makes its result opaque.
    EXPECT_EQ(fromArgb.pixels(), game.pixels());
    EXPECT_EQ(fromRgba.pixels(), game.pixels());
}

TEST(ReferenceImageTest, GamePixelsOutsideTheFrameReadAsBlack) {
    const ReferenceImage game = gameImage(20, 10);
    const Placement placement{2, 2, 0, 0};
    std::vector<uint32_t> frame = windowFrame(game, 30, 20, placement);  // only 15 columns fit
    ReferenceImage sampled = ReferenceImage::sample(frame.data(), 30, 20, placement, 20, 10);
    // Column 14 has its centre at window x 29, inside the 30 columns; column 15 has it at 31,
    // outside.
    EXPECT_EQ(sampled.pixel(14, 9), game.pixel(14, 9));
    EXPECT_EQ(sampled.pixel(15, 0), 0xFF000000u);
    EXPECT_EQ(sampled.pixel(19, 9), 0xFF000000u);
}

// changed and delta go to withChanged(). The tolerance holds the largest channel difference that
// still counts as equal, then the share of pixels that may exceed it.
struct ToleranceCase {
    const char* what;
    int changed, delta;
    Tolerance tolerance;
    bool passes;
};

TEST(ReferenceImageTest, MatchesWithinTheChannelToleranceAndTheShareOfDifferingPixels) {
    const std::string dir = testsupport::makeTestDir("reference-tolerance");
    const ReferenceImage reference = gameImage(100, 50);  // 5,000 pixels
    const std::string file = dir + "/reference.png";
    // Without the file, the cases that expect a failure would get one for the missing reference
    // instead of for their tolerance.
    ASSERT_TRUE(reference.save(file));
    // Both limits are inclusive: a difference of 3 passes at 3, and 10 of 5,000 pixels is exactly
    // the share 0.002, which 11 exceed.
    const ToleranceCase cases[] = {
        {"identical", 0, 0, {0, 0}, true},
        {"off by the tolerance", 10, 3, {3, 0}, true},
        {"off by one more", 10, 4, {3, 0}, false},
        {"as many as the share allows", 10, 40, {3, 10.0 / 5000}, true},
        {"one pixel more", 11, 40, {3, 10.0 / 5000}, false},
    };
    for (const ToleranceCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bool(withChanged(reference, c.changed, c.delta).matchesFile(file, c.tolerance, dir)),
                  c.passes);
    }
}

TEST(ReferenceImageTest, AMissingReferenceFailsAndLeavesTheFrameAndItsDifferences) {
    const std::string dir = testsupport::makeTestDir("reference-missing");
    const ReferenceImage frame = gameImage(30, 20);
    ::testing::AssertionResult result = frame.matchesFile(dir + "/absent.png", {0, 0}, dir);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("no reference image"), std::string::npos);
    // The comparison must not create the reference itself, or a second run would compare the frame
    // with its own picture and pass.
    EXPECT_FALSE(std::filesystem::exists(dir + "/absent.png"));
    // The output names come from the reference's: absent.png gives absent.actual.png and
    // absent.diff.png.
    EXPECT_EQ(ReferenceImage::load(dir + "/absent.actual.png").pixels(), frame.pixels());
    ReferenceImage diff = ReferenceImage::load(dir + "/absent.diff.png");
    EXPECT_EQ(diff.countDifferences(ReferenceImage(30, 20, std::vector<uint32_t>(600, 0xFFFF00FF)), 0), 0);
}

TEST(ReferenceImageTest, ADifferingFrameFailsAndItsDifferenceImageMarksOnlyTheDifferences) {
    const std::string dir = testsupport::makeTestDir("reference-differing");
    const ReferenceImage reference = gameImage(30, 20);
    ASSERT_TRUE(reference.save(dir + "/scene.png"));
    const ReferenceImage frame = withChanged(reference, 3, 50);  // pixels 0, 37 and 74
    ::testing::AssertionResult result = frame.matchesFile(dir + "/scene.png", {8, 0}, dir);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("3 of 600 pixels differ"), std::string::npos);
    EXPECT_EQ(ReferenceImage::load(dir + "/scene.actual.png").pixels(), frame.pixels());
    ReferenceImage diff = ReferenceImage::load(dir + "/scene.diff.png");
    ASSERT_EQ(diff.width(), 30);
    int marked = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x)
            if (diff.pixel(x, y) == 0xFFFF00FF) ++marked;
    EXPECT_EQ(marked, 3);
    // 37 = 1 * 30 + 7, so the pixel is column 7 of row 1; its right-hand neighbour is unchanged.
    EXPECT_EQ(diff.pixel(7, 1), 0xFFFF00FFu);  // pixel 37
    EXPECT_NE(diff.pixel(8, 1), 0xFFFF00FFu);

    // A reference of another size differs everywhere.
    EXPECT_FALSE(gameImage(31, 20).matchesFile(dir + "/scene.png", {255, 0.5}, dir));
}

TEST(ReferenceImageTest, TheUpdateSwitchRewritesTheReferenceOnPurpose) {
    const std::string dir = testsupport::makeTestDir("reference-update");
    const std::string file = dir + "/scene.png";
    const ReferenceImage frame = gameImage(30, 20);
    {
        // The value 0 leaves updating off although the variable is set, so the missing file makes
        // the comparison fail.
        testsupport::ScopedEnv off("VORUDA_UPDATE_REFERENCES", "0");
        EXPECT_FALSE(ReferenceImage::updating());
        EXPECT_FALSE(frame.matchesFile(file, {0, 0}, dir));
    }
    {
        testsupport::ScopedEnv on("VORUDA_UPDATE_REFERENCES", "1");
        EXPECT_TRUE(ReferenceImage::updating());
        EXPECT_TRUE(frame.matchesFile(file, {0, 0}, dir));
    }
    testsupport::ScopedEnv off("VORUDA_UPDATE_REFERENCES", "");
    EXPECT_TRUE(frame.matchesFile(file, {0, 0}, dir));
    // One pixel off by 9 fails at zero tolerance, so the reference is compared again and no longer
    // rewritten.
    EXPECT_FALSE(withChanged(frame, 1, 9).matchesFile(file, {0, 0}, dir));
}

TEST(ReferenceImageTest, ReferencesLieBesideTheProgramsTests) {
    std::filesystem::path path = ReferenceImage::referencePath("scene");
    EXPECT_EQ(path.filename(), "scene.png");
    // This test's own source file marks the folder, so moving or renaming it breaks this check.
    EXPECT_TRUE(std::filesystem::exists(path.parent_path() / "ReferenceImageTest.cpp"));
}

}  // namespace
