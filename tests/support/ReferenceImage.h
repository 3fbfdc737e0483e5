#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"

namespace testsupport {

// A frame seen in game pixels: one colour per game pixel, taken at the centre of that pixel in
// the window through the scale mode's placement. One image of the game's 480 × 270 thus
// stands for the headless stage at 2× as well as for a full-screen window at any scale, and is
// compared with a PNG kept beside the tests. The screen is opaque, so only red, green and blue
// are sampled and compared; alpha is always 255.
//
// Files: a reference named "scene" is <source>/tests/app/scene.png. With
// VORUDA_UPDATE_REFERENCES=1 in the environment a comparison writes the reference instead and
// passes; look at every image it wrote before committing it.
class ReferenceImage {
public:
    static constexpr int32_t kGameWidth = 480;
    static constexpr int32_t kGameHeight = 270;

    // Where the game lands in the frame: window = offset + game × scale, in window pixels.
    struct Placement {
        double scaleX = 1;
        double scaleY = 1;
        double offsetX = 0;
        double offsetY = 0;

        // The placement the engine's scale mode measured last.
        static Placement of(const voruda::system::scaleModes::BaseScaleMode& mode) {
            return {mode.scale->x, mode.scale->y, mode.offset->x, mode.offset->y};
        }
    };

    // How far an image may stray from its reference: a pixel differs when one of its channels
    // is more than `channel` away, and the images match while at most `share` (0..1) of the
    // pixels differ.
    struct Tolerance {
        int channel = 0;
        double share = 0;
    };

    ReferenceImage() = default;
    // Pixels as unpremultiplied ARGB32, row-major, width × height of them.
    ReferenceImage(int32_t width, int32_t height, std::vector<uint32_t> argb);

    // Samples a frame of row-major ARGB32 pixels. A game pixel whose centre falls outside the
    // frame reads as opaque black.
    static ReferenceImage sample(const uint32_t* argb, int32_t width, int32_t height,
                                 const Placement& placement, int32_t gameWidth = kGameWidth,
                                 int32_t gameHeight = kGameHeight);
    // The same for a rendered frame (the headless stage's render, a GL read-back).
    static ReferenceImage sample(const platform::display::BitmapData& frame,
                                 const Placement& placement, int32_t gameWidth = kGameWidth,
                                 int32_t gameHeight = kGameHeight);
    // The same for four bytes R, G, B, A per pixel, rows from the top (a screen grab).
    static ReferenceImage sampleRgba(const uint8_t* rgba, int32_t width, int32_t height,
                                     const Placement& placement, int32_t gameWidth = kGameWidth,
                                     int32_t gameHeight = kGameHeight);

    // Reads a PNG; an empty image (width 0) when the file is missing or unreadable.
    static ReferenceImage load(const std::string& path);
    // Writes a PNG, creating its folder; false when that fails.
    bool save(const std::string& path) const;

    // The reference file of a name: <source>/tests/app/<name>.png.
    static std::string referencePath(const std::string& name);
    // True when VORUDA_UPDATE_REFERENCES is set to something other than "" or "0".
    static bool updating();

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    // Opaque black outside the image.
    uint32_t pixel(int32_t x, int32_t y) const;

    // How many pixels differ from `other` beyond `channel`; every pixel when the sizes differ.
    int64_t countDifferences(const ReferenceImage& other, int channel) const;
    // The pixels that differ from `other` in magenta over a dimmed grey copy of this image.
    ReferenceImage differenceFrom(const ReferenceImage& other, int channel) const;

    // Compares with the reference of `name`. A missing or differing reference fails and writes
    // <name>.actual.png and <name>.diff.png into outputDir. While updating, the reference is
    // rewritten and the comparison passes.
    ::testing::AssertionResult matches(const std::string& name, const Tolerance& tolerance,
                                       const std::string& outputDir) const;
    // The same against any PNG file; the written files take the file's stem.
    ::testing::AssertionResult matchesFile(const std::string& referenceFile,
                                           const Tolerance& tolerance,
                                           const std::string& outputDir) const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace testsupport
