#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilesheet.h"
#include "platform/geom/ColorTransform.h"
#include "platform/gl/GlRenderer.h"
#include "platform/headless/HeadlessStage.h"
#include "runtime/Ref.h"
#include "tests/platform/gl/GlTestContext.h"
#include "tests/support/PixelAssert.h"

using namespace platform;
using display::Tilesheet;

namespace {

constexpr int32_t kSweepW = 96;
constexpr int32_t kSweepH = 64;

// A sheet whose texels all differ a little (colour and alpha), so a quad sampling the wrong
// texel, or drawn with the wrong multiplier, shows.
runtime::Ref<Tilesheet> rampSheet(int32_t w, int32_t h, uint32_t salt) {
    auto b = runtime::make<display::BitmapData>(w, h, true, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t a = 96 + uint32_t((x * 7 + y * 13) % 160);
            const uint32_t r = uint32_t((x * 29 + salt) & 0xFF), g = uint32_t((y * 41 + salt * 3) & 0xFF);
            b->setPixel32(x, y, (a << 24) | (r << 16) | (g << 8) | ((salt * 5 + uint32_t(x ^ y)) & 0xFF));
        }
    return runtime::make<Tilesheet>(b);
}

// Pixels off by more than tolerance in a channel, and the first of them.
std::string differences(const display::BitmapData& gl, const display::BitmapData& cpu, int tolerance, int32_t& count) {
    count = 0;
    std::string first;
    for (int32_t i = 0; i < kSweepW * kSweepH; ++i) {
        const uint32_t p = gl.pixelData()[i], q = cpu.pixelData()[i];
        bool off = false;
        for (int shift = 0; shift < 32; shift += 8) off |= std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > tolerance;
        if (!off) continue;
        if (count++ == 0)
            first = "(" + std::to_string(i % kSweepW) + ", " + std::to_string(i / kSweepW) + "): " +
                    testsupport::pixelNear(p, q, tolerance).message();
    }
    return first;
}

class GlRendererSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = std::make_unique<gltest::GlTestContext>(kSweepW, kSweepH);
        if (!context_->ok()) GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server) for the GL tests";
    }
    std::unique_ptr<gltest::GlTestContext> context_;
};

// Random scenes of tile lists whose batches cross the sizes of the lean vertex store (1,023,
// 1,024 and 1,025 quads, 2,048, 4,096, and lists of a few), drawn by one GL renderer over many
// frames with the corners mapped and in its own storage (the store grows and is made again
// along the way), held to the CPU renderer's picture of each scene. Every quad covers a pixel of
// its own, so each one shows: read in place at the frame's own level (the lean loop), moved a
// pixel or under a translucent parent (a quad at a time, the general way), coloured records,
// another blend, and here and there a tinted or translucent record, an alpha outside 0..1, a
// region outside the sheet or a value that is not finite.
TEST_F(GlRendererSweepTest, RandomBatchesAcrossTheStoreSizesAgreeWithTheCpuRenderer) {
    // Two sheets whose sides are powers of two: the software GL compiles a shader variant per
    // kind of texture, and fewer variants keep the sweep quick.
    const auto sheets = std::vector<runtime::Ref<Tilesheet>>{rampSheet(16, 8, 11), rampSheet(32, 16, 70)};
    const int sizes[] = {1023, 1024, 1025, 2048, 4096};
    int32_t scenes = 0, tinted = 0, quads = 0;
    // One renderer for the whole sweep. Its corners go mapped or into its own storage; asked for
    // a way (the same or the other), it starts its store at the first size again, which most
    // frames do; the others go on with the store the frames before made large.
    gl::GlRenderer renderer(kSweepW, kSweepH, context_->framebuffer());
    bool mapped = true;
    renderer.setBufferMapping(mapped);
    for (uint64_t seed : {20261217u, 69u, 1024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 random(seed);
        auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
        auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        for (int step = 0; step < 9; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            headless::HeadlessStage stage(kSweepW, kSweepH, 0x000000);
            int32_t slot = 0;  // the next free pixel
            // Lean quads so far of the batch the lists make (of one sheet and blend in a row).
            int run = 0, runSheet = -1;
            int32_t runBlend = -1;
            for (int lists = 1 + below(3); lists > 0; --lists) {
                const int count = chance(0.7) ? sizes[below(5)] : 1 + below(300);
                if (slot + count > kSweepW * kSweepH) continue;
                const int which = below(2);
                const int32_t blend = chance(0.15) ? Tilesheet::TILE_BLEND_ADD : 0;
                if (which != runSheet || blend != runBlend) run = 0;
                runSheet = which;
                runBlend = blend;
                const int32_t sw = sheets[which]->get_bitmap()->get_width();
                const int32_t sh = sheets[which]->get_bitmap()->get_height();
                const bool rgb = chance(0.25);
                const int placement = below(3);  // in place, moved a pixel, under a translucent parent
                // Tints: none, a few, many, or one alone at one of the store's sizes in the
                // batch (its 1,023rd, 1,024th, … quad), where the store is drawn and begun again.
                const int pattern = std::vector<int>{0, 0, 1, 2, 3, 3, 3, 3}[std::size_t(below(8))];
                const double tintRate = pattern == 1 ? 0.002 : pattern == 2 ? 0.3 : 0;
                const int alone = pattern == 3 ? std::vector<int>{1023, 1024, 1024, 2048, 3072}[std::size_t(below(5))] : -1;
                std::vector<double> records;
                const double shift = placement == 1 ? 1 : 0;
                for (int i = 0; i < count; ++i, ++slot) {
                    double x = double(slot % kSweepW) - shift, y = double(slot / kSweepW);
                    double rx = below(sw), ry = below(sh);
                    bool drawn = true;
                    if (chance(0.01)) {
                        // Starting left of the sheet (drawn cut, the general way) or at its edge
                        // (nothing of it inside).
                        drawn = chance(0.5);
                        rx = drawn ? -0.5 : sw;
                    }
                    if (chance(0.005)) y = std::nan(""), drawn = false;
                    records.insert(records.end(), {x, y, rx, ry, 1, 1, 1, 0, 0, 1});
                    const bool tint = (drawn && run == alone) || chance(tintRate);
                    tinted += tint;
                    if (rgb) {
                        if (tint && chance(0.5))
                            records.insert(records.end(), {0.25 + 0.75 * (below(4) / 3.0), below(2) * 0.5 + 0.5, 1});
                        else
                            records.insert(records.end(), {1, 1, 1});
                    }
                    double alpha = 1;
                    if (tint) alpha = std::vector<double>{0.5, 0.25 + below(70) / 100.0, 0, 1.25, -0.25}[std::size_t(below(chance(0.8) ? 3 : 5))];
                    records.push_back(alpha);
                    // The lean quads of the batch so far, as the renderer counts them: an alpha
                    // outside 0..1 takes the full colour transform, which ends the lean batch.
                    if (drawn) run = alpha >= 0 && alpha <= 1 ? run + 1 : 0;
                }
                quads += count;
                int32_t flags = Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA |
                                (rgb ? Tilesheet::TILE_RGB : 0);
                flags |= blend;
                auto shape = runtime::make<display::Shape>();
                shape->get_graphics()->drawTiles(sheets[std::size_t(which)], records, false, flags);
                if (placement == 1) shape->set_x(shift);
                if (placement == 2) {
                    auto parent = runtime::make<display::Sprite>();
                    parent->setColorTransform(geom::ColorTransform(1, 1, 1, 0.5));
                    parent->addChild(shape);
                    stage.stage()->addChild(parent);
                } else {
                    stage.stage()->addChild(shape);
                }
            }
            auto cpu = stage.render();
            for (int way = 0; way < 2; ++way) {
                if (way == 1) mapped = !mapped;
                if (way == 1 || below(4) != 0) renderer.setBufferMapping(mapped);
                SCOPED_TRACE(mapped ? "mapped" : "own storage");
                context_->bind();
                stage.stage()->renderTo(renderer);
                auto gl = gl::GlRenderer::readFramebuffer(kSweepW, kSweepH);
                context_->unbind();
                EXPECT_EQ(renderer.bufferMapping(), mapped);
                int32_t bad = 0;
                const std::string first = differences(*gl, *cpu, 2, bad);
                EXPECT_EQ(bad, 0) << first;
            }
            ++scenes;
        }
    }
    // The sweep drew what it is for.
    EXPECT_EQ(scenes, 27);
    EXPECT_GT(tinted, 1000);
    EXPECT_GT(quads, 30000);
}

}  // namespace
