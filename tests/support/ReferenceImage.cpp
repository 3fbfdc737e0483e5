/*
 * Turns a rendered frame into one colour per game pixel and compares the result with a stored PNG.
 * The sampling overloads share one template and differ only in how they read a source pixel;
 * `matches` resolves a name to a path and hands over to `matchesFile`, which either rewrites the
 * reference or loads it, counts differing pixels and, on failure, saves the frame and a marked
 * copy. An image with no pixels stands for failure throughout: a bad size, an unreadable file or a
 * missing reference all end up empty.
 */
#include "tests/support/ReferenceImage.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/display/PngCodec.h"

#ifndef VORUDA_SOURCE_DIR
#error "ReferenceImage.cpp needs VORUDA_SOURCE_DIR, the source tree's root"
#endif

namespace testsupport {

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kDifferenceMark = 0xFFFF00FF;

// The frame pixel holding the centre of game pixel `index`, or -1 outside the frame.
int32_t frameIndex(int32_t index, double scale, double offset, int32_t size) {
    // Adding 0.5 aims at the pixel's centre: index 3 at scale 2 and offset 0 gives 3.5 × 2 = 7, so
    // frame pixel 7 is read.
    double at = std::floor(offset + (index + 0.5) * scale);
    // Written as a negation so that NaN is refused too, and done before the cast, which is
    // undefined for values that don't fit.
    if (!(at >= 0 && at < size)) return -1;
    return static_cast<int32_t>(at);
}

template <class Read>
ReferenceImage sampleFrame(int32_t width, int32_t height, const ReferenceImage::Placement& placement,
                           int32_t gameWidth, int32_t gameHeight, Read read) {
    // Columns are the same for every row, so they are worked out once. A negative game size
    // becomes zero here, as a vector can't take it.
    std::vector<int32_t> columns(std::max(gameWidth, 0));
    for (int32_t x = 0; x < gameWidth; ++x)
        columns[x] = frameIndex(x, placement.scaleX, placement.offsetX, width);
    std::vector<uint32_t> pixels;
    pixels.reserve(std::size_t(std::max(gameWidth, 0)) * std::max(gameHeight, 0));
    for (int32_t y = 0; y < gameHeight; ++y) {
        int32_t row = frameIndex(y, placement.scaleY, placement.offsetY, height);
        for (int32_t x = 0; x < gameWidth; ++x) {
            int32_t column = columns[x];
            // Alpha is forced to 255 whatever the source held, matching what `load` does to a
            // reference.
            pixels.push_back(row < 0 || column < 0 ? kOpaqueBlack
                                                   : (read(column, row) | 0xFF000000));
        }
    }
    return ReferenceImage(gameWidth, gameHeight, std::move(pixels));
}

// Compares blue, green and red at shifts 0, 8 and 16; alpha is left out. A distance equal to
// `channel` still counts as near.
bool channelsNear(uint32_t a, uint32_t b, int channel) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(d) > channel) return false;
    }
    return true;
}

uint32_t dimmedGrey(uint32_t argb) {
    uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // The weights add up to 256, so the shift brings white back to exactly 255. The next step
    // squeezes the result into 64..127: pure red gives 19635 >> 8 = 76, then 64 + 19 = 83. Without
    // that narrow range the magenta marks would stand out less.
    uint32_t grey = (r * 77 + g * 150 + b * 29) >> 8;
    grey = 64 + grey / 4;
    return 0xFF000000 | grey << 16 | grey << 8 | grey;
}

}  // namespace

ReferenceImage::ReferenceImage(int32_t width, int32_t height, std::vector<uint32_t> argb)
    : width_(width), height_(height), pixels_(std::move(argb)) {
    // Keeps the rule the other methods index by: the vector holds exactly width × height pixels,
    // or the image is wholly empty.
    if (width_ <= 0 || height_ <= 0 || pixels_.size() != std::size_t(width_) * height_) {
        width_ = height_ = 0;
        pixels_.clear();
    }
}

ReferenceImage ReferenceImage::sample(const uint32_t* argb, int32_t width, int32_t height,
                                      const Placement& placement, int32_t gameWidth,
                                      int32_t gameHeight) {
    return sampleFrame(width, height, placement, gameWidth, gameHeight,
                       [&](int32_t x, int32_t y) { return argb[std::size_t(y) * width + x]; });
}

ReferenceImage ReferenceImage::sample(const platform::display::BitmapData& frame,
                                      const Placement& placement, int32_t gameWidth,
                                      int32_t gameHeight) {
    return sample(frame.pixelData(), frame.get_width(), frame.get_height(), placement, gameWidth,
                  gameHeight);
}

ReferenceImage ReferenceImage::sampleRgba(const uint8_t* rgba, int32_t width, int32_t height,
                                          const Placement& placement, int32_t gameWidth,
                                          int32_t gameHeight) {
    return sampleFrame(width, height, placement, gameWidth, gameHeight, [&](int32_t x, int32_t y) {
        // Bytes are picked one by one, so the result doesn't depend on the machine's byte order.
        const uint8_t* p = rgba + (std::size_t(y) * width + x) * 4;
        return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    });
}

ReferenceImage ReferenceImage::load(const std::string& path) {
    auto image = platform::display::PngCodec::decodeFile(path);
    if (!image) return {};
    for (uint32_t& p : image->pixels) p |= 0xFF000000;
    return ReferenceImage(image->width, image->height, std::move(image->pixels));
}

bool ReferenceImage::save(const std::string& path) const {
    if (empty()) return false;
    std::vector<uint8_t> png = platform::display::PngCodec::encode(width_, height_, pixels_.data());
    if (png.empty()) return false;
    std::error_code error;
    std::filesystem::path file(path);
    // The error code overload doesn't throw when the folder can't be made; the stream then fails
    // to open and the return value reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Flushing before the test brings out write errors that would otherwise surface only when the
    // stream closes, after the result is decided.
    return bool(out.flush());
}

std::string ReferenceImage::referencePath(const std::string& name) {
    return (std::filesystem::path(VORUDA_SOURCE_DIR) / "tests" / "app" / (name + ".png")).string();
}

bool ReferenceImage::updating() {
    const char* value = std::getenv("VORUDA_UPDATE_REFERENCES");
    return value && *value && std::string(value) != "0";
}

uint32_t ReferenceImage::pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kOpaqueBlack;
    return pixels_[std::size_t(y) * width_ + x];
}

int64_t ReferenceImage::countDifferences(const ReferenceImage& other, int channel) const {
    // The larger area is used so that a comparison with an empty image still counts every pixel:
    // 480 × 270 against nothing gives 129600.
    if (width_ != other.width_ || height_ != other.height_)
        return std::max<int64_t>(int64_t(width_) * height_, int64_t(other.width_) * other.height_);
    int64_t count = 0;
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        if (!channelsNear(pixels_[i], other.pixels_[i], channel)) ++count;
    return count;
}

ReferenceImage ReferenceImage::differenceFrom(const ReferenceImage& other, int channel) const {
    std::vector<uint32_t> marked(pixels_.size());
    bool sameSize = width_ == other.width_ && height_ == other.height_;
    // The size check comes first in the condition because the other image may have fewer pixels;
    // with unequal sizes its vector is never indexed and everything is marked.
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        marked[i] = sameSize && channelsNear(pixels_[i], other.pixels_[i], channel)
                        ? dimmedGrey(pixels_[i])
                        : kDifferenceMark;
    return ReferenceImage(width_, height_, std::move(marked));
}

::testing::AssertionResult ReferenceImage::matches(const std::string& name,
                                                   const Tolerance& tolerance,
                                                   const std::string& outputDir) const {
    return matchesFile(referencePath(name), tolerance, outputDir);
}

::testing::AssertionResult ReferenceImage::matchesFile(const std::string& path,
                                                       const Tolerance& tolerance,
                                                       const std::string& outputDir) const {
    const std::string name = std::filesystem::path(path).stem().string();
    // Must come before the update branch, so that a missing frame fails even while references are
    // being rewritten.
    if (empty()) return ::testing::AssertionFailure() << "no frame was sampled for " << name;
    if (updating()) {
        if (!save(path))
            return ::testing::AssertionFailure() << "cannot write the reference " << path;
        std::cout << "[ reference ] rewrote " << path << "\n";
        return ::testing::AssertionSuccess();
    }
    ReferenceImage reference = load(path);
    int64_t differing = countDifferences(reference, tolerance.channel);
    int64_t total = int64_t(width_) * height_;
    // A fraction is kept here: a share of 0.001 of 129600 pixels allows 129.6, so 129 differing
    // pixels pass and 130 fail. The message rounds down to the same 129.
    double allowed = tolerance.share * double(total);
    // The emptiness test matters with a share of 1, where a missing reference would otherwise pass
    // because all pixels may differ.
    if (!reference.empty() && double(differing) <= allowed) return ::testing::AssertionSuccess();

    const std::string actualPath =
        (std::filesystem::path(outputDir) / (name + ".actual.png")).string();
    const std::string diffPath = (std::filesystem::path(outputDir) / (name + ".diff.png")).string();
    // The marked copy is tried only once the frame itself is saved; if either fails, the message
    // says so instead of naming files.
    bool written = save(actualPath) && differenceFrom(reference, tolerance.channel).save(diffPath);
    auto failure = ::testing::AssertionFailure();
    if (reference.empty())
        failure << "no reference image " << path;
    else if (reference.width_ != width_ || reference.height_ != height_)
        failure << "the reference " << path << " is " << reference.width_ << " x "
                << reference.height_ << ", the frame " << width_ << " x " << height_;
    else
        failure << differing << " of " << total << " pixels differ from " << path
                << " by more than " << tolerance.channel << " per channel (at most "
                << int64_t(std::floor(allowed)) << " may)";
    if (written)
        failure << "; the frame is in " << actualPath << ", its differences in " << diffPath;
    else
        failure << "; could not write the frame into " << outputDir;
    failure << " (VORUDA_UPDATE_REFERENCES=1 rewrites the reference)";
    return failure;
}

}  // namespace testsupport
