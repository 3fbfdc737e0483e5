#include "platform/gl/GlRenderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/gl/GL.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/geom/ColorTransform.h"
#include "platform/headless/HeadlessStage.h"
#include "runtime/Ref.h"
#include "tests/platform/gl/GlTestContext.h"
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

    // Renders the headless stage with both renderers; they must agree but for a few pixels
    // on edges that fall exactly between pixel centres.
    void expectAgreement(headless::HeadlessStage& stage, int tolerance = 6) {
        auto cpu = stage.render();
        auto gl = context_->renderWithGl(*stage.stage());
        int32_t bad = differing(*cpu, *gl, tolerance);
        EXPECT_LE(bad, kW * kH / 100) << firstDifference(*gl, *cpu, tolerance);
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
