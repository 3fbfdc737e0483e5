#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "tests/platform/display/SdlImageDecode.h"
#include "tests/support/Cost.h"
#include "tests/support/JpegEncode.h"

using platform::display::BitmapData;
using platform::display::PngCodec;

namespace jpeg_reader_test {

// How a test picture is written by libjpeg's encoder.
struct Kind {
    std::string name;
    testsupport::JpegSettings settings;
};

// A picture of smooth bands and noise (so its scans hold stuffed 0xFF bytes), or of `samples`,
// written as `kind`.
std::vector<uint8_t> encode(const Kind& kind, int width, int height,
                            std::function<uint8_t(int x, int y, int c)> samples = {}) {
    std::mt19937 random(5);
    if (!samples)
        samples = [&](int x, int y, int c) { return static_cast<uint8_t>((x * 7 + y * 3 + c * 60) / 2 + random() % 64); };
    return testsupport::encodeJpeg(kind.settings, width, height, samples);
}

const std::vector<Kind>& soundKinds() {
    static const std::vector<Kind> kinds = {
        {"baseline 4:2:0", {3, 22}},
        {"baseline 4:2:2", {3, 21}},
        {"baseline 4:4:4", {3, 11}},
        {"grey", {1}},
        {"optimised", {3, 22, false, true}},
        {"restart every MCU", {3, 22, false, false, 0, 1}},
        {"restart every row", {3, 11, false, false, 1}},
        {"progressive", {3, 22, true}},
        {"progressive grey", {1, 11, true}},
        {"progressive with restarts", {3, 22, true, false, 0, 2}},
    };
    return kinds;
}

// Decodes a copy of exactly `n` bytes, so a read past its end is a sanitizer report.
std::optional<PngCodec::Image> decodeExactly(const std::vector<uint8_t>& bytes, std::size_t n, std::string& reason,
                                             const std::vector<uint8_t>& tail = {}) {
    const std::size_t total = n + tail.size();
    std::unique_ptr<uint8_t[]> copy(new uint8_t[total == 0 ? 1 : total]);
    std::memcpy(copy.get(), bytes.data(), n);
    if (!tail.empty()) std::memcpy(copy.get() + n, tail.data(), tail.size());
    return PngCodec::decode(std::span<const uint8_t>(copy.get(), total), &reason);
}

// Where the first segment with `marker` begins, walking the segments from the start.
std::size_t segmentAt(const std::vector<uint8_t>& jpeg, uint8_t marker) {
    std::size_t at = 2;
    while (jpeg[at + 1] != marker) at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    return at;
}

// Sound files of every kind decode to the pixels SDL2_image's decoder gave, bit for bit; so do
// the same files with fill bytes before their markers and bytes after their end.
TEST(JpegReader, SoundFilesDecodeAsBefore) {
    for (const Kind& kind : soundKinds())
        for (auto [w, h] : {std::pair{48, 48}, std::pair{33, 17}, std::pair{8, 8}, std::pair{1, 1}}) {
            SCOPED_TRACE(kind.name + " " + std::to_string(w) + " x " + std::to_string(h));
            const std::vector<uint8_t> jpeg = encode(kind, w, h);
            auto theirs = testsupport::decodedBySdlImage(jpeg, IMG_LoadJPG_RW);
            ASSERT_TRUE(theirs) << IMG_GetError();
            std::vector<uint8_t> filled = jpeg;  // FF FF D9 at the end, FF FF DB at the tables
            filled.insert(filled.end() - 2, 0xFF);
            filled.insert(filled.begin() + static_cast<std::ptrdiff_t>(segmentAt(jpeg, 0xDB)), 0xFF);
            std::vector<uint8_t> trailing = jpeg;
            trailing.insert(trailing.end(), {0xAB, 0xFF, 0xD8, 0x00});
            for (const std::vector<uint8_t>* variant : std::vector<const std::vector<uint8_t>*>{&jpeg, &filled, &trailing}) {
                std::string reason;
                auto ours = decodeExactly(*variant, variant->size(), reason);
                ASSERT_TRUE(ours) << reason;
                ASSERT_EQ(ours->width, w);
                ASSERT_EQ(ours->height, h);
                ASSERT_EQ(ours->pixels, *theirs);
            }
        }
}

// A four-component file (inverted CMYK, as Adobe's programs write it) decodes to the colours
// its inks make.
TEST(JpegReader, InvertedCmykDecodesToItsColours) {
    // Left half cyan ink only (red gone), right half half black.
    const std::vector<uint8_t> jpeg = encode({"inverted CMYK", {4}}, 16, 8, [](int x, int, int c) -> uint8_t {
        if (x < 8) return c == 0 ? 0 : 255;
        return c == 3 ? 128 : 255;
    });
    std::string reason;
    auto image = PngCodec::decode(jpeg, &reason);
    ASSERT_TRUE(image) << reason;
    auto near = [](uint32_t got, uint32_t want) {
        for (int shift : {0, 8, 16, 24})
            if (std::abs(int(got >> shift & 255) - int(want >> shift & 255)) > 3) return false;
        return true;
    };
    EXPECT_PRED2(near, image->pixels[16 * 4 + 2], 0xFF00FFFFu);
    EXPECT_PRED2(near, image->pixels[16 * 4 + 13], 0xFF808080u);
}

// A sound file cut at every length is refused, in words of ours once its frame header is
// whole; cut inside its scans and closed with an end marker, it is refused too (libjpeg would
// fill the rest with grey). Each cut is decoded from a copy of exactly its size.
TEST(JpegReader, EveryCutIsRefused) {
    for (const Kind& kind : {soundKinds()[5], soundKinds()[7], soundKinds()[9]}) {
        SCOPED_TRACE(kind.name);
        // Nine MCUs of 16 x 16: the restarts reach RST7 and begin again.
        const std::vector<uint8_t> jpeg = encode(kind, 48, 48);
        const std::size_t frameEnd = segmentAt(jpeg, kind.settings.progressive ? 0xC2 : 0xC0) + 19;
        const std::size_t firstScan = segmentAt(jpeg, 0xDA);
        std::string reason;
        ASSERT_TRUE(decodeExactly(jpeg, jpeg.size(), reason)) << reason;
        for (std::size_t n = 0; n < jpeg.size(); ++n) {
            SCOPED_TRACE("cut to " + std::to_string(n));
            reason.clear();
            ASSERT_FALSE(decodeExactly(jpeg, n, reason));
            if (n >= frameEnd) {
                ASSERT_EQ(reason.rfind("it is cut short", 0), 0u) << reason;
            }
            // Closed at its own end marker's place (or after its first byte, a fill byte) it is
            // the sound file.
            if (n <= firstScan || n >= jpeg.size() - 2) continue;
            reason.clear();
            ASSERT_FALSE(decodeExactly(jpeg, n, reason, {0xFF, 0xD9}));
            ASSERT_FALSE(reason.empty());
        }
    }
}

// Arithmetic-coded files are refused before the decoder, however small the size they state;
// so is a Huffman-coded one stating 8192 x 8192 from the scans of 40 x 24.
TEST(JpegReader, ArithmeticCodingAndScansTooShortForTheSizeAreRefusedCheaply) {
    struct Case {
        std::string name, reason;
        std::vector<uint8_t> jpeg;
    };
    std::vector<Case> cases;
    for (bool progressive : {false, true}) {
        Kind kind{"arithmetic", {3, 22, progressive}};
        kind.settings.arithmetic = true;
        const std::vector<uint8_t> small = encode(kind, 40, 24);
        cases.push_back({progressive ? "progressive arithmetic" : "arithmetic", "it is arithmetic-coded", small});
        std::vector<uint8_t> claiming = small;
        const std::size_t frame = segmentAt(claiming, progressive ? 0xCA : 0xC9);
        claiming[frame + 5] = claiming[frame + 7] = 0x20;
        claiming[frame + 6] = claiming[frame + 8] = 0x00;
        cases.push_back({"arithmetic stating 8192 x 8192", "it is arithmetic-coded", claiming});
    }
    std::vector<uint8_t> huffman = encode(soundKinds()[0], 40, 24);
    const std::size_t frame = segmentAt(huffman, 0xC0);
    huffman[frame + 5] = huffman[frame + 7] = 0x20;
    huffman[frame + 6] = huffman[frame + 8] = 0x00;
    cases.push_back({"Huffman stating 8192 x 8192", "it is cut short: its scans hold ", huffman});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        auto cost = testsupport::Cost::of([&] { EXPECT_FALSE(PngCodec::decode(c.jpeg, &reason)); });
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        EXPECT_TRUE(cost.refusesCheaply(c.jpeg.size()));
    }
}

// Damage inside the data that libjpeg reports only as a warning refuses the file with
// libjpeg's words; the decoder prints nothing.
TEST(JpegReader, WarningsOfTheDecoderRefuseTheFile) {
    const std::vector<uint8_t> jpeg = encode(soundKinds()[2], 40, 24);
    const std::size_t scanData = segmentAt(jpeg, 0xDA) + 2 + 12;
    std::vector<uint8_t> garbage = jpeg;  // bytes that are no marker before the end marker
    garbage.insert(garbage.end() - 2, {0xFF, 0x00, 0x12, 0x34});
    std::vector<uint8_t> restart = jpeg;  // a restart marker where none is due
    restart.insert(restart.begin() + static_cast<std::ptrdiff_t>(scanData + 20), {0xFF, 0xD3});
    std::vector<uint8_t> early = jpeg;    // the scan closed early by its end marker
    early.resize(scanData + (jpeg.size() - scanData) * 3 / 4);
    if (early.back() == 0xFF) early.pop_back();
    early.insert(early.end(), {0xFF, 0xD9});
    for (const std::vector<uint8_t>* damaged : {&garbage, &restart, &early}) {
        std::string reason;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(PngCodec::decode(*damaged, &reason));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(reason.empty());
    }
}

// A progressive file closed between two of its scans lacks coefficients: refused.
TEST(JpegReader, AProgressiveFileMissingScansIsRefused) {
    const std::vector<uint8_t> jpeg = encode(soundKinds()[7], 40, 24);
    std::size_t scans = 0;
    for (std::size_t at = 2; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] != 0xFF || (jpeg[at + 1] != 0xDA && jpeg[at + 1] != 0xC4) || at <= segmentAt(jpeg, 0xDA)) continue;
        // Every later scan (or table before one) begins a place to close the file.
        std::vector<uint8_t> closed(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(at));
        closed.insert(closed.end(), {0xFF, 0xD9});
        std::string reason;
        EXPECT_FALSE(PngCodec::decode(closed, &reason)) << at;
        EXPECT_EQ(reason, "it is cut short: its scans do not give every coefficient of every component");
        ++scans;
    }
    EXPECT_GT(scans, 5u);
}

}  // namespace jpeg_reader_test
