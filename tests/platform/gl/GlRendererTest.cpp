#include "platform/gl/GlRenderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/display/Bitmap.h"
#include "platform/gl/GL.h"
#include "platform/gl/OpenGLView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilesheet.h"
#include "platform/geom/ColorTransform.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/render/FrameKeeper.h"
#include "platform/render/VectorRasteriser.h"
#include "platform/text/Font.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/Ref.h"
#include "tests/platform/gl/GlTestContext.h"
#include "tests/support/HeapBytes.h"
#include "tests/support/PixelAssert.h"

using namespace platform;
using display::BlendMode;

namespace {

constexpr int32_t kW = 96;
constexpr int32_t kH = 72;

// A bitmap with every alpha and a colour ramp, so blending, tinting and sampling all show.
runtime::Ref<display::BitmapData> pattern(int32_t w, int32_t h) {
    auto b = runtime::make<display::BitmapData>(w, h, true, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t a = uint32_t(40 + (215 * x) / (w - 1));
            uint32_t r = uint32_t((255 * y) / (h - 1));
            uint32_t g = uint32_t(((x + y) * 37) & 0xFF);
            b->setPixel32(x, y, (a << 24) | (r << 16) | (g << 8) | 0x60);
        }
    return b;
}

// Counts pixels off by more than tolerance in any channel.
int32_t differing(const display::BitmapData& a, const display::BitmapData& b, int tolerance) {
    int32_t count = 0;
    for (int32_t i = 0; i < a.get_width() * a.get_height(); ++i) {
        uint32_t p = a.pixelData()[i], q = b.pixelData()[i];
        for (int s = 0; s < 32; s += 8)
            if (std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF)) > tolerance) {
                ++count;
                break;
            }
    }
    return count;
}

std::string firstDifference(const display::BitmapData& actual, const display::BitmapData& expected, int tolerance) {
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            auto near = testsupport::pixelNear(actual.getPixel32(x, y), expected.getPixel32(x, y), tolerance);
            if (!near) return "first at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + near.message();
        }
    return "";
}

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = std::make_unique<gltest::GlTestContext>(kW, kH);
        if (!context_->ok()) GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server) for the GL tests";
    }

    void TearDown() override { text::Font::reset(); }

    // Renders the headless stage with both renderers; they must agree but for a few pixels
    // on edges that fall exactly between pixel centres (at most `allowed` of the scene's
    // 6,912 may differ by more than `tolerance` in a channel).
    void expectAgreement(headless::HeadlessStage& stage, int tolerance = 6, int32_t allowed = kW * kH / 100) {
        auto cpu = stage.render();
        auto gl = context_->renderWithGl(*stage.stage());
        int32_t bad = differing(*cpu, *gl, tolerance);
        EXPECT_LE(bad, allowed) << firstDifference(*gl, *cpu, tolerance);
    }

    std::unique_ptr<gltest::GlTestContext> context_;
};

TEST_F(GlRendererTest, EveryBlendModeWithTintsAndOffsetsAgreesWithTheCpuRenderer) {
    const BlendMode modes[] = {BlendMode::NORMAL, BlendMode::ADD, BlendMode::MULTIPLY, BlendMode::SCREEN,
                               BlendMode::SUBTRACT};
    const geom::ColorTransform tints[] = {
        geom::ColorTransform(),
        geom::ColorTransform(0.5, 1.5, 0.8, 0.7, 30, -40, 10, 0),
        geom::ColorTransform(1, 1, 1, 0.5, 0, 0, 0, 60),
    };
    for (BlendMode mode : modes) {
        for (const auto& tint : tints) {
            SCOPED_TRACE(std::string("mode ") + std::to_string(int(mode)) + " tint alpha " +
                         std::to_string(tint.alphaMultiplier));
            headless::HeadlessStage stage(kW, kH, 0x4080C0);
            auto under = runtime::make<display::Bitmap>(pattern(60, 40));
            under->set_x(4);
            under->set_y(6);
            stage.stage()->addChild(under);
            auto over = runtime::make<display::Bitmap>(pattern(50, 50), "auto", true);
            over->set_x(30);
            over->set_y(12);
            over->set_scaleX(1.25);
            over->set_rotation(10);
            over->set_blendMode(mode);
            over->setColorTransform(tint);
            stage.stage()->addChild(over);
            expectAgreement(stage);
        }
    }
}

// Untinted and tinted quads of one bitmap share a batch: the batch may only skip the
// multiplier when none of its quads has one.
TEST_F(GlRendererTest, TintedAndUntintedQuadsOfOneBatchAgree) {
    headless::HeadlessStage stage(kW, kH, 0x4080C0);
    auto shared = pattern(30, 30);
    const geom::ColorTransform tints[] = {geom::ColorTransform(), geom::ColorTransform(0.5, 1, 0.8, 0.7),
                                          geom::ColorTransform(), geom::ColorTransform(1, 1, 1, 0.4)};
    for (int i = 0; i < 4; ++i) {
        auto b = runtime::make<display::Bitmap>(shared);
        b->set_x(4 + 20 * i);
        b->set_y(8 + 9 * i);
        b->setColorTransform(tints[i]);
        stage.stage()->addChild(b);
    }
    expectAgreement(stage, 2, 0);
}

TEST_F(GlRendererTest, RotatedClipAndNestedTintAgree) {
    headless::HeadlessStage stage(kW, kH, 0xFFFFFF);
    auto holder = runtime::make<display::Sprite>();
    holder->set_x(48);
    holder->set_y(10);
    holder->set_rotation(30);
    holder->set_scrollRect(geom::Rectangle(5, 5, 40, 30));
    holder->setColorTransform(geom::ColorTransform(1, 0.6, 0.6, 1, 0, 20, 0, 0));
    auto inner = runtime::make<display::Bitmap>(pattern(48, 40), "auto", false);
    holder->addChild(inner);
    stage.stage()->addChild(holder);
    auto shape = runtime::make<display::Shape>();
    shape->get_graphics()->beginFill(0x20A040, 0.6);
    shape->get_graphics()->drawRect(10, 40, 40, 20);
    shape->get_graphics()->endFill();
    stage.stage()->addChild(shape);
    expectAgreement(stage);
}

TEST_F(GlRendererTest, ChangedPixelsAreUploadedAgainAndDeadBitmapsLoseTheirTextures) {
    headless::HeadlessStage stage(kW, kH, 0x000000);
    auto data = runtime::make<display::BitmapData>(10, 10, false, 0xFFFF0000u);
    auto bitmap = runtime::make<display::Bitmap>(data);
    stage.stage()->addChild(bitmap);
    platform::gl::GlRenderer renderer(kW, kH, context_->framebuffer());
    auto frame = [&] {
        context_->bind();
        stage.stage()->renderTo(renderer);
        auto out = platform::gl::GlRenderer::readFramebuffer(kW, kH);
        context_->unbind();
        return out;
    };
    EXPECT_TRUE(testsupport::pixelNear(frame()->getPixel32(5, 5), 0xFFFF0000u, 1));
    EXPECT_EQ(renderer.textureCount(), 1u);
    data->fillRect(geom::Rectangle(0, 0, 10, 10), 0xFF0000FFu);
    EXPECT_TRUE(testsupport::pixelNear(frame()->getPixel32(5, 5), 0xFF0000FFu, 1));
    stage.stage()->removeChild(bitmap);
    bitmap = nullptr;
    data = nullptr;
    frame();
    EXPECT_EQ(renderer.textureCount(), 0u);
}

TEST_F(GlRendererTest, SolidRectanglesAgreeWithTheCpuRendererWithoutATexture) {
    struct Fill {
        double x, y, w, h;
        uint32_t rgb;
        double alpha;
        double scale;
        geom::ColorTransform tint;
        BlendMode blend;
    };
    const Fill fills[] = {
        {2, 2, 20, 14, 0xC03010, 1, 1, {}, BlendMode::NORMAL},
        {12, 4, 10, 6, 0x3366CC, 0.5, 2, {}, BlendMode::NORMAL},
        {50, 3, 30, 20, 0x80C040, 0.8, 1, geom::ColorTransform(0.5, 1.2, 0.8, 0.7, 20, -30, 10, 0),
         BlendMode::NORMAL},
        {4, 40, 40, 24, 0x817F03, 0.3, 1, {}, BlendMode::ADD},
        {46, 36, 40, 30, 0x4080F0, 0.9, 1, {}, BlendMode::MULTIPLY},
    };
    auto scene = [&](bool withOverlap) {
        auto stage = std::make_unique<headless::HeadlessStage>(kW, kH, 0x406080);
        auto clipped = runtime::make<display::Sprite>();
        clipped->set_scrollRect(geom::Rectangle(0.5, 0, 90.5, 70.5));
        clipped->set_x(1.5);
        stage->stage()->addChild(clipped);
        for (const Fill& f : fills) {
            auto shape = runtime::make<display::Shape>();
            shape->get_graphics()->beginFill(f.rgb, f.alpha);
            shape->get_graphics()->drawRect(f.x / f.scale, f.y / f.scale, f.w / f.scale, f.h / f.scale);
            shape->get_graphics()->endFill();
            shape->set_scaleX(f.scale);
            shape->set_scaleY(f.scale);
            shape->setColorTransform(f.tint);
            shape->set_blendMode(f.blend);
            stage->stage()->addChild(shape);
        }
        auto under = runtime::make<display::Shape>();
        under->get_graphics()->beginFill(0xFFFFFF, 0.6);
        under->get_graphics()->drawRect(0, 0, 91, 71);
        under->get_graphics()->endFill();
        clipped->addChild(under);
        if (withOverlap) {
            auto pair = runtime::make<display::Shape>();
            pair->get_graphics()->beginFill(0xF02040, 0.7);
            pair->get_graphics()->drawRect(20, 20, 30, 20);
            pair->get_graphics()->drawRect(30, 30, 30, 20);
            pair->get_graphics()->endFill();
            stage->stage()->addChild(pair);
        }
        return stage;
    };
    auto plain = scene(false);
    expectAgreement(*plain, 2);
    platform::gl::GlRenderer renderer(kW, kH, context_->framebuffer());
    context_->bind();
    plain->stage()->renderTo(renderer);
    context_->unbind();
    EXPECT_EQ(renderer.textureCount(), 0u);
    auto overlapping = scene(true);
    expectAgreement(*overlapping);
}

TEST_F(GlRendererTest, MaxTextureSizeIsAskedOfTheContext) {
    EXPECT_GE(platform::gl::GL::getParameter(platform::gl::GL::MAX_TEXTURE_SIZE).asInt(), 1024);
}

TEST_F(GlRendererTest, AFramebufferBoundBeforeTheFrameIsDrawnIntoAndNotCleared) {
    // What a post-process effect does: it binds and clears its own target during the frame
    // event, and the display list must land there, over what it holds.
    headless::HeadlessStage stage(kW, kH, 0x0000FF);
    auto square = runtime::make<display::Bitmap>(runtime::make<display::BitmapData>(10, 10, false, 0xFF00FF00u));
    square->set_x(20);
    square->set_y(20);
    stage.stage()->addChild(square);
    GLuint captureTexture = 0, captureFramebuffer = 0;
    glGenTextures(1, &captureTexture);
    glBindTexture(GL_TEXTURE_2D, captureTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &captureFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, captureFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, captureTexture, 0);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    platform::gl::GlRenderer renderer(kW, kH, context_->framebuffer());
    stage.stage()->renderTo(renderer);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), captureFramebuffer);
    auto pixels = platform::gl::GlRenderer::readFramebuffer(kW, kH);
    EXPECT_TRUE(testsupport::pixelNear(pixels->getPixel32(2, 2), 0xFFFF0000u, 1));
    EXPECT_TRUE(testsupport::pixelNear(pixels->getPixel32(25, 25), 0xFF00FF00u, 1));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &captureFramebuffer);
    glDeleteTextures(1, &captureTexture);
}

}  // namespace

namespace {

// A sheet of two tiles side by side whose colours clash, so a sample that leaks across the
// shared edge shows.
runtime::Ref<display::Tilesheet> clashingSheet() {
    auto b = runtime::make<display::BitmapData>(16, 8, true, 0);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
            b->setPixel32(x, y, x < 8 ? 0xFFF0C020u - uint32_t(y * 0x100800) : 0xFF1020E0u);
    auto sheet = runtime::make<display::Tilesheet>(b);
    sheet->addTileRect(geom::Rectangle(0, 0, 8, 8));
    sheet->addTileRect(geom::Rectangle(8, 0, 8, 8));
    return sheet;
}

}  // namespace

// The fixture is file-local; so are its tests.
namespace {

TEST_F(GlRendererTest, VectorShapesAgree) {
    headless::HeadlessStage stage(kW, kH, 0x304050);
    auto shape = runtime::make<display::Shape>();
    auto* g = shape->get_graphics().get();
    g->beginFill(0xE04020, 0.8);
    g->drawCircle(22, 22, 17.5);
    g->endFill();
    g->lineStyle(3, 0x20F0A0, 0.9);
    g->moveTo(4, 66);
    g->curveTo(30, 30, 60, 64);
    g->lineTo(90, 40);
    g->lineStyle();
    geom::Matrix box;
    box.createGradientBox(40, 30, 0.4, 50, 4);
    g->beginGradientFill(display::GradientType::LINEAR, std::vector<uint32_t>{0xFF0000, 0x0000FF},
                         std::vector<double>{1, 0.3}, std::vector<double>{0, 255}, &box);
    g->drawRoundRect(50, 4, 40, 30, 10);
    g->endFill();
    shape->set_x(0.5);
    stage.stage()->addChild(shape);
    expectAgreement(stage, 2, 0);
}

TEST_F(GlRendererTest, SmoothTilesSampleOnlyTheirOwnRectangle) {
    // Scaled, turned and tinted tiles of a sheet, drawn smoothed: at their edges both renderers
    // sample the tile's own edge pixels, never the neighbouring tile's.
    headless::HeadlessStage stage(kW, kH, 0x000000);
    auto shape = runtime::make<display::Shape>();
    const int32_t flags = display::Tilesheet::TILE_SCALE | display::Tilesheet::TILE_ROTATION |
                          display::Tilesheet::TILE_ALPHA;
    const std::vector<double> records = {
        20, 20, 0, 3.5, 0, 1,    60, 20, 1, 3.5, 0, 1,    24, 54, 0, 2.25, 0.3, 0.8,
        70, 54, 1, 2.5, -0.5, 1,
    };
    shape->get_graphics()->drawTiles(clashingSheet(), records, true, flags);
    stage.stage()->addChild(shape);
    expectAgreement(stage, 6, 6);
}

TEST_F(GlRendererTest, TilesFarFromTheOriginAtSubPixelPositionsAgree) {
    // A world millions of pixels wide seen through a scroll of the same size: the tiles'
    // positions and the shape's offset cancel to the stage's few pixels, between pixel centres
    // and at scales that are not whole. Both renderers must cancel them before rounding.
    headless::HeadlessStage stage(kW, kH, 0x000000);
    auto shape = runtime::make<display::Shape>();
    shape->set_x(-3000000);
    shape->set_y(-2000000);
    const double x0 = 3000000, y0 = 2000000;
    const std::vector<double> records = {
        x0 + 10.4, y0 + 12.3,  0, 1.3,    x0 + 31.37, y0 + 9.71, 1, 0.7,   x0 + 52.15, y0 + 30.6, 0, 2.6,
        x0 + 20.62, y0 + 48.45, 1, 1.45,  x0 + 80.5, y0 + 58.2,  0, 1,
    };
    shape->get_graphics()->drawTiles(clashingSheet(), records, false, display::Tilesheet::TILE_SCALE);
    stage.stage()->addChild(shape);
    expectAgreement(stage, 2, 0);
}

TEST_F(GlRendererTest, RectangleRecordsReadInPlaceDrawAsDecodedTiles) {
    // The layout the engine's camera batches write (region and 2 × 2 matrix, with or without
    // colour) is read by the GL renderer in place; the same records with a zero origin go
    // through the decoded tiles. Both must give the same pixels, turned, tinted, half outside
    // the sheet, through a turned clip, and with a record that cannot be placed skipped.
    using display::Tilesheet;
    const double nan = std::nan("");
    const std::vector<std::vector<double>> plain = {
        {4, 6, 0, 0, 8, 8, 2, 0, 0, 2, 1},       {30, 8, 8, 0, 8, 8, 1.5, 0.6, -0.4, 1.2, 0.7},
        {60, 30, 12, -3, 8, 8, 2.5, 0, 0, 2.5, 1}, {20, 40, nan, 0, 8, 8, 1, 0, 0, 1, 1},
        {44, 52, 2, 1, 5, 6, -1.7, 0, 0, 1.9, 0.45},
    };
    for (bool tinted : {false, true}) {
        SCOPED_TRACE(tinted ? "coloured records" : "plain records");
        std::vector<double> inPlace, decoded;
        for (const std::vector<double>& r : plain) {
            std::vector<double> record(r.begin(), r.end() - 1);
            if (tinted) record.insert(record.end(), {0.9, 0.4, 1.0});
            record.push_back(r.back());
            inPlace.insert(inPlace.end(), record.begin(), record.end());
            decoded.insert(decoded.end(), record.begin(), record.begin() + 6);
            decoded.insert(decoded.end(), {0, 0});
            decoded.insert(decoded.end(), record.begin() + 6, record.end());
        }
        const int32_t flags = Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA |
                              (tinted ? Tilesheet::TILE_RGB : 0);
        auto scene = [&](const std::vector<double>& records, int32_t sceneFlags) {
            headless::HeadlessStage stage(kW, kH, 0x203040);
            auto sheet = clashingSheet();
            auto open = runtime::make<display::Shape>();
            open->get_graphics()->drawTiles(sheet, records, false, sceneFlags);
            auto holder = runtime::make<display::Sprite>();
            holder->set_scrollRect(geom::Rectangle(0, 0, 60, 50));
            holder->set_rotation(20);
            holder->set_x(30);
            auto clipped = runtime::make<display::Shape>();
            clipped->get_graphics()->drawTiles(sheet, records, false, sceneFlags);
            holder->addChild(clipped);
            stage.stage()->addChild(open);
            stage.stage()->addChild(holder);
            auto gl = context_->renderWithGl(*stage.stage());
            auto cpu = stage.render();
            EXPECT_LE(differing(*cpu, *gl, 6), kW * kH / 100) << firstDifference(*gl, *cpu, 6);
            return gl;
        };
        auto read = scene(inPlace, flags);
        auto viaTiles = scene(decoded, flags | Tilesheet::TILE_ORIGIN);
        EXPECT_EQ(differing(*read, *viaTiles, 0), 0) << firstDifference(*read, *viaTiles, 0);
    }
}

TEST_F(GlRendererTest, LeanRecordsDrawAsTheGeneralWayAcrossBatchesAndFrames) {
    // Untinted records at the frame's own level are written as corners in a loop of their own;
    // the same records with a multiplier of one for each colour go the general way. Both must
    // give the same pixels, whether the corners go into a mapped buffer or the renderer's own
    // storage: records partly outside the sheet, alphas at and outside 0..1, values that are not
    // finite, lean and general records overlapping in one run (draw order), three batches of
    // two sheets in a frame, a batch of two lists outgrowing its storage, and one renderer over
    // frames whose counts grow and shrink.
    using display::Tilesheet;
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const std::vector<double> edges = {
        4,  6,  0,  0,  8, 8, 2,    0,   0,    2,   1,     // lean, opaque
        10, 8,  8,  0,  8, 8, 1.5,  0.6, -0.4, 1.2, 0.5,   // lean, turned
        12, 10, 4,  2,  8, 8, 1,    0,   0,    1,   1.5,   // over it, alpha above 1: general
        14, 12, 2,  1,  8, 8, 1,    0,   0,    1,   0,     // over both, alpha 0
        16, 14, 0,  0,  8, 8, 1,    0,   0,    1,   -0.25, // alpha below 0: general
        60, 30, 12, -3, 8, 8, 2.5,  0,   0,    2.5, 1,     // above and right of the sheet: general
        70, 10, 12, 4,  8, 8, 2,    0,   0,    2,   0.8,   // right and below the sheet: lean, cut
        40, 50, -3, 2,  6, 4, -1.7, 0,   0,    1.9, 0.45,  // left of the sheet, flipped: general
        20, 40, nan, 0, 8, 8, 1,    0,   0,    1,   1,     // not drawn
        inf, 40, 0, 0,  8, 8, 1,    0,   0,    1,   1,     // not drawn
        30, 30, 0,  0,  8, 8, nan,  0,   0,    1,   1,     // not drawn
        30, 30, 0,  0,  8, 8, 1,    0,   0,    inf, 1,     // not drawn
        30, nan, 0, 0,  8, 8, 1,    0,   0,    1,   1,     // not drawn (each other value in turn)
        30, 30, 0, -inf, 8, 8, 1,   0,   0,    1,   1,     // not drawn
        30, 30, 0,  0, nan, 8, 1,   0,   0,    1,   1,     // not drawn
        30, 30, 0,  0,  8, inf, 1,  0,   0,    1,   1,     // not drawn
        30, 30, 0,  0,  8, 8, 1,   -nan, 0,    1,   1,     // not drawn
        30, 30, 0,  0,  8, 8, 1,    0,  -inf,  1,   1,     // not drawn
        50, 60, 16, 0,  8, 8, 1,    0,   0,    1,   1,     // starts at the sheet's edge: nothing
        50, 60, 2,  2,  0, 8, 1,    0,   0,    1,   1,     // no width: nothing
        80, 60, 8,  0,  8, 8, 1,    0,   0,    1,   0.3,   // lean
    };
    auto many = [](int n) {
        std::vector<double> r;
        for (int i = 0; i < n; ++i) {
            // A few general records among the first, then a long lean stretch.
            const double alpha = i < 50 && i % 5 == 4 ? 1.25 : 0.2 + 0.1 * (i % 8);
            // Pixel-sized tiles spread over the stage, so few overlap and none hides another.
            r.insert(r.end(), {double(i % kW) + 0.25, double((i / kW * 3 + i % 7) % kH) + 0.1, double(i % 16),
                               double(i % 8), 1, 1, 1.5 + 0.01 * (i % 3), 0.1 * (i % 2), 0, 1.5, alpha});
        }
        return r;
    };
    // The edge cases, a count past the first sizes of the buffers, far fewer, then more again.
    const std::vector<std::vector<double>> frames = {edges, many(3000), many(7), edges, many(1500)};
    const int32_t flags = Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA;
    auto sheetA = clashingSheet();
    auto sheetB = runtime::make<display::Tilesheet>(pattern(24, 12));
    auto scene = [&](const std::vector<double>& plain, bool general) {
        std::vector<double> records, moved;
        for (std::size_t at = 0; at + 11 <= plain.size(); at += 11) {
            records.insert(records.end(), plain.begin() + std::ptrdiff_t(at), plain.begin() + std::ptrdiff_t(at + 10));
            if (general) records.insert(records.end(), {1, 1, 1});
            records.push_back(plain[at + 10]);
        }
        const std::size_t stride = general ? 14 : 11;
        moved = records;
        for (std::size_t at = 0; at < moved.size(); at += stride) moved[at] += 5;
        const int32_t sceneFlags = flags | (general ? Tilesheet::TILE_RGB : 0);
        auto stage = std::make_unique<headless::HeadlessStage>(kW, kH, 0x203040);
        // The last two lists are one batch: it outgrows the storage taken for the first.
        for (auto [sheet, list] : {std::pair{sheetA, &records}, std::pair{sheetB, &moved}, std::pair{sheetA, &moved},
                                   std::pair{sheetA, &records}}) {
            auto shape = runtime::make<display::Shape>();
            shape->get_graphics()->drawTiles(sheet, *list, false, sceneFlags);
            stage->stage()->addChild(shape);
        }
        return stage;
    };
    for (bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "mapped buffer" : "own storage");
        gl::GlRenderer renderer(kW, kH, context_->framebuffer());
        renderer.setBufferMapping(mapped);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            auto lean = scene(frames[i], false);
            context_->bind();
            lean->stage()->renderTo(renderer);
            auto picture = gl::GlRenderer::readFramebuffer(kW, kH);
            context_->unbind();
            auto general = scene(frames[i], true);
            auto expected = context_->renderWithGl(*general->stage());
            EXPECT_EQ(differing(*picture, *expected, 0), 0) << firstDifference(*picture, *expected, 0);
        }
    }
}

// The lean batch is drawn by the plain program while every quad in it multiplies by one. A
// tinted or translucent quad that comes just past a full vertex store starts the store again
// (what the batch held is drawn first): it must still count as tinted in the batch it goes
// into. N opaque quads of one sheet, then one at alpha 0.5 or red 0.25 on the black background,
// with the corners mapped and in the renderer's own storage, read in place at the frame's own
// level and moved a pixel (the general way, a quad at a time).
TEST_F(GlRendererTest, ATintedQuadPastAFullVertexStoreKeepsItsMultiplier) {
    using display::Tilesheet;
    struct Last {
        const char* what;
        bool rgb;
        double red, alpha;
        uint32_t pixel;  // the CPU renderer's
    };
    const Last lasts[] = {{"alpha 0.5", false, 1, 0.5, 0xFF808080u},
                          {"red multiplier 0.25", true, 0.25, 1, 0xFF40FFFFu}};
    auto sheet = runtime::make<Tilesheet>(runtime::make<display::BitmapData>(8, 8, true, 0xFFFFFFFFu));
    gl::GlRenderer renderer(kW, kH, context_->framebuffer());
    for (bool mapped : {true, false})
        for (const Last& last : lasts)
            for (double shift : {0.0, 1.0})
                for (int n : {1, 1023, 1024, 1025, 3072}) {
                    SCOPED_TRACE(std::string(mapped ? "mapped, " : "own storage, ") + last.what +
                                 (shift != 0 ? ", moved" : ", in place") + ", N = " + std::to_string(n));
                    std::vector<double> records;
                    auto put = [&](double x, double y, double size, double red, double alpha) {
                        records.insert(records.end(), {x, y, 0, 0, size, size, 1, 0, 0, 1});
                        if (last.rgb) records.insert(records.end(), {red, 1, 1});
                        records.push_back(alpha);
                    };
                    for (int i = 0; i < n; ++i) put(i % 30 * 2, i / 30 % 30 * 2, 2, 1, 1);
                    put(80, 30, 8, last.red, last.alpha);
                    headless::HeadlessStage stage(kW, kH, 0x000000);
                    auto shape = runtime::make<display::Shape>();
                    shape->set_x(shift);
                    shape->get_graphics()->drawTiles(
                        sheet, records, false,
                        Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA |
                            (last.rgb ? Tilesheet::TILE_RGB : 0));
                    stage.stage()->addChild(shape);
                    // Asked again, the store starts at its first size.
                    renderer.setBufferMapping(mapped);
                    context_->bind();
                    stage.stage()->renderTo(renderer);
                    if (mapped) {
                        EXPECT_TRUE(renderer.bufferMapping());
                    }
                    auto gl = gl::GlRenderer::readFramebuffer(kW, kH);
                    context_->unbind();
                    auto cpu = stage.render();
                    EXPECT_EQ(cpu->getPixel32(int32_t(84 + shift), 34), last.pixel);
                    EXPECT_TRUE(testsupport::pixelNear(gl->getPixel32(int32_t(84 + shift), 34), last.pixel, 1));
                    EXPECT_EQ(differing(*cpu, *gl, 1), 0) << firstDifference(*gl, *cpu, 1);
                }
}

TEST_F(GlRendererTest, AKeptFrameIsNotDrawnAgainButAViewsOwnGlCodeRunsEveryFrame) {
    headless::HeadlessStage stage(kW, kH, 0x203040);
    auto shape = runtime::make<display::Shape>();
    const std::vector<double> records = {10, 10, 0, 0, 8, 8, 2, 0, 0, 2, 1, 50, 20, 8, 0, 8, 8, 1, 0.5, -0.5, 1, 0.6};
    using display::Tilesheet;
    shape->get_graphics()->drawTiles(clashingSheet(), records, false,
                                     Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA);
    stage.stage()->addChild(shape);
    gl::GlRenderer renderer(kW, kH, context_->framebuffer());
    render::FrameKeeper keeper;
    auto frame = [&] {
        context_->bind();
        if (keeper.prepare(*stage.stage(), true, kW, kH)) keeper.draw(renderer);
        auto picture = gl::GlRenderer::readFramebuffer(kW, kH);
        context_->unbind();
        return picture;
    };
    frame();
    frame();
    auto kept = frame();
    EXPECT_EQ(keeper.drawnFrames(), 1);
    auto full = context_->renderWithGl(*stage.stage());
    EXPECT_EQ(differing(*kept, *full, 0), 0) << firstDifference(*kept, *full, 0);

    auto view = runtime::make<gl::OpenGLView>();
    int runs = 0;
    view->set_render([&runs](const geom::Rectangle&) { ++runs; });
    stage.stage()->addChild(view);
    frame();
    frame();
    EXPECT_EQ(keeper.drawnFrames(), 3);
    EXPECT_EQ(runs, 2);
    // Without its function the view draws nothing of its own: still frames are kept again.
    view->set_render(nullptr);
    frame();
    frame();
    EXPECT_EQ(keeper.drawnFrames(), 4);
    shape->set_x(3);
    frame();
    EXPECT_EQ(keeper.drawnFrames(), 5);
}

TEST_F(GlRendererTest, TrianglesAgree) {
    headless::HeadlessStage stage(kW, kH, 0x203040);
    auto shape = runtime::make<display::Shape>();
    auto* g = shape->get_graphics().get();
    g->beginFill(0x40C080, 0.7);
    // No corner or edge passes exactly through pixel centres, where the two renderers' edge
    // rules may differ.
    const std::vector<double> solid = {4.3, 4.1, 40.2, 8.3, 10.1, 40.3, 40.2, 8.3, 44.3, 44.2, 10.1, 40.3};
    g->drawTriangles(solid);
    g->endFill();
    g->beginBitmapFill(pattern(24, 24), nullptr, false, true);
    const std::vector<double> vertices = {50.2, 4.1, 92.3, 10.2, 56.1, 50.3, 88.2, 66.1};
    const std::vector<int32_t> indices = {0, 1, 2, 1, 3, 2, 0, 9, 1};  // the last one is skipped
    const std::vector<double> uvs = {0, 0, 1, 0, 0, 1, 1, 1};
    const std::vector<int32_t> colors = {int32_t(0xFFFFFFFF), int32_t(0xFF80FF40), int32_t(0xC0FFFFFF),
                                         int32_t(0xFF4040FF)};
    g->drawTriangles(vertices, indices, uvs, display::TriangleCulling::NONE, colors);
    g->endFill();
    stage.stage()->addChild(shape);
    expectAgreement(stage, 6, 4);
}

TEST_F(GlRendererTest, TextAgrees) {
    assets::registerEmbeddedResources();  // the default font is the program's own
    headless::HeadlessStage stage(kW, kH, 0xFFFFFF);
    auto field = runtime::make<text::TextField>();
    field->set_defaultTextFormat(runtime::make<text::TextFormat>(std::nullopt, 14, 0x802010));
    field->set_text("Agree\non text");
    field->set_x(3);
    field->set_y(4.25);
    field->set_background(true);
    field->set_backgroundColor(0xE0E0A0);
    stage.stage()->addChild(field);
    expectAgreement(stage, 2, 0);
}

TEST_F(GlRendererTest, EveryBlendModeInsideATurnedClipAgrees) {
    // A turned clip draws through a transparent offscreen layer, where a blended bitmap lands
    // partly on what is already drawn and partly on nothing.
    const BlendMode modes[] = {BlendMode::NORMAL, BlendMode::ADD, BlendMode::MULTIPLY, BlendMode::SCREEN,
                               BlendMode::SUBTRACT};
    for (BlendMode mode : modes) {
        SCOPED_TRACE("mode " + std::to_string(int(mode)));
        headless::HeadlessStage stage(kW, kH, 0x80A0C0);
        auto camera = runtime::make<display::Sprite>();
        camera->set_x(48);
        camera->set_y(-8);
        camera->set_rotation(35);
        camera->set_scrollRect(geom::Rectangle(0, 0, 64, 56));
        auto under = runtime::make<display::Bitmap>(pattern(36, 30));
        camera->addChild(under);
        auto over = runtime::make<display::Bitmap>(pattern(40, 40));
        over->set_x(18);
        over->set_y(12);
        over->set_blendMode(mode);
        over->setColorTransform(geom::ColorTransform(1, 0.8, 1.2, 0.9));
        camera->addChild(over);
        stage.stage()->addChild(camera);
        expectAgreement(stage, 6, kW * kH / 500);
    }
}

TEST_F(GlRendererTest, UnchangedVectorShapesAndTurnedClipsAreNotMadeAgainEachFrame) {
    headless::HeadlessStage stage(kW, kH, 0x000000);
    auto shape = runtime::make<display::Shape>();
    shape->get_graphics()->beginFill(0xFF8000);
    shape->get_graphics()->drawCircle(10, 10, 8);
    shape->get_graphics()->endFill();
    auto turned = runtime::make<display::Sprite>();
    turned->set_rotation(20);
    turned->set_scrollRect(geom::Rectangle(0, 0, 40, 30));
    turned->addChild(runtime::make<display::Bitmap>(pattern(20, 20)));
    stage.stage()->addChild(shape);
    stage.stage()->addChild(turned);
    platform::gl::GlRenderer renderer(kW, kH, context_->framebuffer());
    render::VectorRasteriser::reset();
    auto frames = [&](int n) {
        context_->bind();
        for (int i = 0; i < n; ++i) stage.stage()->renderTo(renderer);
        context_->unbind();
    };
    frames(3);
    EXPECT_EQ(render::VectorRasteriser::rasterisations(), 1);
    EXPECT_EQ(renderer.uploads(), 2);  // the circle's image and the bitmap
    EXPECT_EQ(renderer.layerTargetsMade(), 1);

    shape->set_x(7);  // whole pixels: the same image, placed elsewhere
    frames(2);
    EXPECT_EQ(render::VectorRasteriser::rasterisations(), 1);
    EXPECT_EQ(renderer.uploads(), 2);

    shape->set_scaleX(1.5);  // a new scale needs a new image, once
    shape->get_graphics()->lineStyle(1, 0xFFFFFF);
    frames(2);
    EXPECT_EQ(render::VectorRasteriser::rasterisations(), 2);
    EXPECT_EQ(renderer.uploads(), 3);
    EXPECT_EQ(renderer.layerTargetsMade(), 1);

    // The placed image is the one a fresh rasterisation gives.
    auto cpu = stage.render();
    auto gl = context_->renderWithGl(*stage.stage());
    EXPECT_EQ(differing(*cpu, *gl, 2), 0) << firstDifference(*gl, *cpu, 2);
}

// An opaque solid rectangle in normal blending is a scissored clear (cut to the clip it is in,
// a turned clip's layer included); one that is translucent, tinted translucent or blended
// otherwise is still drawn. The pixels are the CPU renderer's either way.
TEST_F(GlRendererTest, OpaqueSolidRectanglesAreClearedAndTheRestBlended) {
    headless::HeadlessStage stage(kW, kH, 0x000000);
    stage.stage()->addChild(runtime::make<display::Bitmap>(pattern(kW, kH)));
    auto rect = [](double x, double y, double w, double h, uint32_t rgb, double alpha) {
        auto shape = runtime::make<display::Shape>();
        shape->get_graphics()->beginFill(rgb, alpha);
        shape->get_graphics()->drawRect(x, y, w, h);
        shape->get_graphics()->endFill();
        return shape;
    };
    stage.stage()->addChild(rect(2, 2, 30, 20, 0x336699, 1));  // cleared
    auto clipped = runtime::make<display::Sprite>();
    clipped->set_scrollRect(geom::Rectangle(2, 3, 20.5, 15.5));  // whole scroll, part-pixel edges
    clipped->set_x(40);
    clipped->set_y(3);
    clipped->addChild(rect(-10, -10, 60, 60, 0xC08020, 1));  // cleared, cut to the clip
    stage.stage()->addChild(clipped);
    auto turned = runtime::make<display::Sprite>();
    turned->set_x(20);
    turned->set_y(30);
    turned->set_rotation(25);
    turned->set_scrollRect(geom::Rectangle(0, 0, 30, 20));
    turned->addChild(rect(2, 2, 20, 10, 0x20C040, 1));  // cleared inside the layer
    stage.stage()->addChild(turned);
    stage.stage()->addChild(rect(60, 30, 20, 20, 0xFFFFFF, 0.5));  // translucent
    auto tinted = rect(64, 50, 20, 15, 0xFF0000, 1);
    tinted->setColorTransform(geom::ColorTransform(1, 1, 1, 0.5));
    stage.stage()->addChild(tinted);
    auto added = rect(4, 50, 20, 15, 0x404040, 1);
    added->set_blendMode(BlendMode::ADD);
    stage.stage()->addChild(added);
    auto offsetOpaque = rect(30, 56, 12, 10, 0x808080, 1);
    offsetOpaque->setColorTransform(geom::ColorTransform(0.5, 1, 1, 0.25, 40, 0, 0, 200));
    stage.stage()->addChild(offsetOpaque);

    platform::gl::GlRenderer renderer(kW, kH, context_->framebuffer());
    context_->bind();
    stage.stage()->renderTo(renderer);
    context_->unbind();
    EXPECT_EQ(renderer.clears(), 3);
    expectAgreement(stage, 2);
}

}  // namespace

// An untinted lean batch that follows a tinted one in the same frame is drawn by the plain
// program again: each batch is drawn by the program its own quads need. Two sheets of tiles,
// the first at alpha 0.5 or red 0.25, the second opaque, in either order.
TEST_F(GlRendererTest, EachLeanBatchIsDrawnByTheProgramItsQuadsNeed) {
    using display::Tilesheet;
    auto white = runtime::make<Tilesheet>(runtime::make<display::BitmapData>(8, 8, true, 0xFFFFFFFFu));
    auto grey = runtime::make<Tilesheet>(runtime::make<display::BitmapData>(8, 8, true, 0xFF808080u));
    gl::GlRenderer renderer(kW, kH, context_->framebuffer());
    for (bool rgb : {false, true})
        for (bool tintedFirst : {true, false}) {
            SCOPED_TRACE(std::string(rgb ? "red 0.25" : "alpha 0.5") + (tintedFirst ? ", tinted first" : ", tinted last"));
            headless::HeadlessStage stage(kW, kH, 0x000000);
            auto tiles = [&](const runtime::Ref<Tilesheet>& sheet, double x, bool tinted) {
                std::vector<double> records;
                for (int i = 0; i < 3; ++i) {
                    records.insert(records.end(), {x + 10 * i, 10, 0, 0, 8, 8, 1, 0, 0, 1});
                    if (rgb) records.insert(records.end(), {tinted ? 0.25 : 1, 1, 1});
                    records.push_back(tinted && !rgb ? 0.5 : 1);
                }
                auto shape = runtime::make<display::Shape>();
                shape->get_graphics()->drawTiles(sheet, records, false,
                                                 Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 |
                                                     Tilesheet::TILE_ALPHA | (rgb ? Tilesheet::TILE_RGB : 0));
                stage.stage()->addChild(shape);
            };
            tiles(white, 4, tintedFirst);
            tiles(grey, 50, !tintedFirst);
            context_->bind();
            stage.stage()->renderTo(renderer);
            auto gl = gl::GlRenderer::readFramebuffer(kW, kH);
            context_->unbind();
            EXPECT_EQ(renderer.drawsByProgram().plain, 1);
            EXPECT_EQ(renderer.drawsByProgram().tinting, 1);
            EXPECT_EQ(renderer.drawsByProgram().general, 0);
            EXPECT_EQ(renderer.drawCalls(), 2);
            auto cpu = stage.render();
            EXPECT_EQ(differing(*cpu, *gl, 1), 0) << firstDifference(*gl, *cpu, 1);
        }
}

// What the program does from screen to screen, over and over: screens of pictures no screen had
// before (new bitmaps of new sizes, a turned clip of a new size, a vector shape) drawn for a few
// frames and dropped. The renderer and the GL driver under it (whose allocations the heap
// counts as well) give back what each screen took: the heap after the last screen is where the
// second left it, though every screen takes megabytes while it is shown.
TEST_F(GlRendererTest, ScreensMadeAndDroppedOverAndOverLeaveTheMemoryLevel) {
    platform::gl::GlRenderer renderer(kW, kH, context_->framebuffer());
    headless::HeadlessStage stage(kW, kH, 0x000000);
    auto screen = [&](int n) {
        auto holder = runtime::make<display::Sprite>();
        std::vector<runtime::Ref<display::BitmapData>> pictures;
        for (int i = 0; i < 12; ++i) {
            auto data = runtime::make<display::BitmapData>(200 + 7 * n + i, 120 + n, true, 0x80FF8040u + uint32_t(i));
            pictures.push_back(data);
            auto bitmap = runtime::make<display::Bitmap>(data);
            bitmap->set_x(i * 3);
            bitmap->set_alpha(0.5 + i / 40.0);
            holder->addChild(bitmap);
        }
        auto turned = runtime::make<display::Sprite>();
        turned->set_rotation(10 + n);
        turned->set_scrollRect(geom::Rectangle(0, 0, 30 + n, 20 + n));
        auto shape = runtime::make<display::Shape>();
        shape->get_graphics()->beginFill(0x3366CC, 0.7);
        shape->get_graphics()->drawCircle(10, 10, 8 + n % 5);
        turned->addChild(shape);
        holder->addChild(turned);
        stage.stage()->addChild(holder);
        for (int frame = 0; frame < 3; ++frame) {
            context_->bind();
            stage.stage()->renderTo(renderer);
            context_->unbind();
            pictures[std::size_t(frame)]->fillRect(geom::Rectangle(0, 0, 5, 5), 0xFF000000u + uint32_t(frame));
        }
        stage.stage()->removeChild(holder);
    };
    screen(0);
    screen(1);
    // The frame after a screen has gone gives back its textures.
    context_->bind();
    stage.stage()->renderTo(renderer);
    context_->unbind();
    const std::size_t second = testsupport::heapBytesInUse();
    for (int n = 2; n < 12; ++n) screen(n);
    context_->bind();
    stage.stage()->renderTo(renderer);
    context_->unbind();
    const std::size_t last = testsupport::heapBytesInUse();
    EXPECT_EQ(renderer.textureCount(), 0u);
    // A screen's textures alone take over a megabyte.
    EXPECT_LT(last > second ? last - second : 0, std::size_t{1} << 20);
}
