/*
 * Checks that rectangles painted directly give the same picture as rasterising the vector segment
 * and drawing the image. Each entry from cases is drawn twice on equal backdrops, once through
 * CpuRenderer and once through drawRasterised, and the pixels are compared. The same loop checks
 * whether SolidRectangles::collect accepts the segment, which is the condition for skipping the
 * rasteriser. A second test looks at the collected rectangles themselves.
 */
#include "platform/render/SolidRectangles.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/render/CpuRasteriser.h"
#include "platform/render/CpuRenderer.h"
#include "platform/render/VectorRasteriser.h"
#include "tests/support/PixelAssert.h"

using namespace platform;
using display::BlendMode;
using display::Graphics;
using render::SolidRectangles;

namespace {

constexpr int32_t kRectsW = 40;
constexpr int32_t kRectsH = 30;

// Every alpha and a colour ramp under the drawing, so tinting and blending show.
runtime::Ref<display::BitmapData> backdrop(bool transparent) {
    auto b = runtime::make<display::BitmapData>(kRectsW, kRectsH, transparent, 0);
    for (int32_t y = 0; y < kRectsH; ++y)
        for (int32_t x = 0; x < kRectsW; ++x) {
            // Alpha climbs from 0 in column 0 to 255 in column 39, and red from 0 in row 0 to 255
            // in row 29. Dividing by the size minus one is what makes both ramps reach their full
            // value.
            const uint32_t a = uint32_t((x * 255) / (kRectsW - 1));
            const uint32_t r = uint32_t((y * 255) / (kRectsH - 1));
            b->setPixel32(x, y,
                          (a << 24) | (r << 16) | (uint32_t((x * 7 + y * 13) & 0xFF) << 8) | 0x50);
        }
    return b;
}

std::vector<uint32_t> pixels(const display::BitmapData& b) {
    // Pointers cannot convert to uint32_t elements, so the braces pick the constructor that takes
    // an iterator pair. The range relies on rows lying back to back without padding.
    return {b.pixelData(),
            b.pixelData() + std::size_t(b.get_width()) * std::size_t(b.get_height())};
}

// Cases are filled in by position, so one that sets the last field has to spell out those before
// it, and a field inserted in the middle would shift the existing entries.
struct Case {
    std::string name;
    std::function<void(Graphics&)> draw;
    geom::Matrix matrix = {};
    geom::ColorTransform color = {};
    BlendMode blend = BlendMode::NORMAL;
    // Given in target coordinates, as it is pushed with an identity matrix; without a value the
    // whole target is open.
    std::optional<geom::Rectangle> clip = std::nullopt;
    bool fast = true;  // whether the segment may skip the rasteriser
};

// Opens and closes a fill of its own, so two calls make two fills, unlike two drawRect calls
// between one beginFill and endFill.
void fillRect(Graphics& g, uint32_t rgb, double alpha, double x, double y, double w, double h) {
    g.beginFill(rgb, alpha);
    g.drawRect(x, y, w, h);
    g.endFill();
}

// Pairs drawings that collect should accept with close relatives that it should refuse. A quarter
// turn is refused even though its edges stay on whole pixels, while mirroring and negative sizes
// are accepted.
std::vector<Case> cases() {
    auto rect = [](double x, double y, double w, double h, uint32_t rgb = 0xC03010,
                   double alpha = 1) {
        // Captures by value because the drawing runs later, when the parameters of rect no longer
        // exist.
        return [=](Graphics& g) { fillRect(g, rgb, alpha, x, y, w, h); };
    };
    // The alpha offset stays 0 on purpose for the accepted cases: an offset such as the 40 used
    // further down would also give alpha to empty pixels around the shape, which painting just the
    // rectangle would miss.
    const geom::ColorTransform tint(0.5, 1.2, 0.8, 0.7, 20, -30, 10, 0);
    // An edge between pixels matters only where it can be seen. Scaled by 8/3, the rectangle from
    // -1 to 16 ends at x = 42.67, beyond the 40-pixel target, and is accepted; the one from 1 to
    // 11 has edges at 2.67 and 29.33, inside the target, and is refused. A clip hides edges in the
    // same way: with 4.5 to 14.5 visible, edges at -0.4 and 29.9 do no harm.
    std::vector<Case> list = {
        {"whole pixels", rect(3, 2, 10, 7), {}, {}},
        {"scaled by two", rect(1.5, 1, 4, 3.5), geom::Matrix(2, 0, 0, 2, 0, 0), {}},
        {"translated and mirrored", rect(0, 0, 5, 6), geom::Matrix(-1, 0, 0, 1, 20, 4), {}},
        {"negative size", rect(12, 10, -5, -4), {}, {}},
        {"alpha 0.5", rect(3, 2, 10, 7, 0x3366CC, 0.5), {}, {}},
        {"alpha 0.2 on odd channels", rect(3, 2, 10, 7, 0x817F03, 0.2), {}, {}},
        {"colour transform", rect(3, 2, 10, 7, 0x3366CC, 0.8), {}, tint},
        {"blend mode", rect(3, 2, 30, 20, 0x80C040, 0.6), {}, tint, BlendMode::MULTIPLY},
        {"clipped between pixels",
         rect(0, 0, 30, 20),
         {},
         {},
         BlendMode::NORMAL,
         geom::Rectangle(4.5, 3.25, 10, 6.6)},
        {"far larger than the target", rect(-1e6, -1e6, 2e6, 2e6, 0x102030), {}, {}},
        {"edges between pixels beyond the target",
         rect(-1, -1, 17, 13, 0x102030),
         geom::Matrix(8.0 / 3, 0, 0, 8.0 / 3, 0, 0),
         {}},
        {"edges between pixels beyond a clip",
         rect(-0.4, 0.6, 30.3, 19.1),
         {},
         {},
         BlendMode::NORMAL,
         geom::Rectangle(4.5, 3.25, 10, 6.6)},
        {"an edge between pixels inside the target",
         rect(1, -1, 10, 13),
         geom::Matrix(8.0 / 3, 0, 0, 8.0 / 3, 0, 0),
         {},
         BlendMode::NORMAL,
         std::nullopt,
         false},
        {"two fills side by side",
         [](Graphics& g) {
             // The first fill ends at x = 10, where the second begins. No pixel belongs to both,
             // so they can be painted one after the other despite the tint.
             fillRect(g, 0xFF0000, 0.7, 2, 2, 8, 8);
             fillRect(g, 0x00FF00, 1, 10, 2, 8, 8);
         },
         {},
         tint},
        {"an alpha offset lights the margin",
         rect(3, 2, 10, 7),
         {},
         geom::ColorTransform(1, 1, 1, 1, 0, 0, 0, 40),
         BlendMode::NORMAL,
         std::nullopt,
         false},
        {"overlapping pair in one fill",
         [](Graphics& g) {
             // The two share 6 × 6 pixels, from (8, 6) to (14, 12). Painted separately at alpha
             // 0.9, those pixels would be blended onto the target twice.
             g.beginFill(0x2040F0, 0.9);
             g.drawRect(2, 2, 12, 10);
             g.drawRect(8, 6, 12, 10);
             g.endFill();
         },
         {},
         tint,
         BlendMode::NORMAL,
         std::nullopt,
         false},
        {"overlapping fills",
         [](Graphics& g) {
             // The colour transform halves the finished image, not each fill. Where the fills
             // overlap the image is opaque, so half of the backdrop remains; halving each fill in
             // turn would leave 0.5 × 0.75 = 0.375 of it.
             fillRect(g, 0xFF0000, 1, 2, 2, 12, 10);
             fillRect(g, 0x0000FF, 0.5, 8, 6, 12, 10);
         },
         {},
         geom::ColorTransform(1, 1, 1, 0.5),
         BlendMode::NORMAL,
         std::nullopt,
         false},
        {"half-pixel edge", rect(2.5, 2, 5, 5), {}, {}, BlendMode::NORMAL, std::nullopt, false},
        {"rotated",
         rect(3, 2, 10, 7),
         geom::Matrix(0, 1, -1, 0, 20, 0),
         {},
         BlendMode::NORMAL,
         std::nullopt,
         false},
        {"with a line",
         [](Graphics& g) {
             g.lineStyle(1, 0x000000);
             fillRect(g, 0xFF0000, 1, 2, 2, 12, 10);
         },
         {},
         {},
         BlendMode::NORMAL,
         std::nullopt,
         false},
        {"gradient fill",
         [](Graphics& g) {
             g.beginGradientFill(display::GradientType::LINEAR,
                                 std::vector<uint32_t>{0xFF0000, 0x0000FF},
                                 std::vector<double>{1, 1}, std::vector<double>{0, 255});
             g.drawRect(2, 2, 12, 10);
             g.endFill();
         },
         {},
         {},
         BlendMode::NORMAL,
         std::nullopt,
         false},
        {"a rectangle and a circle",
         [](Graphics& g) {
             // The answer covers the segment as a whole: one circle beside the rectangle sends
             // both to the rasteriser.
             g.beginFill(0xFF0000);
             g.drawRect(2, 2, 6, 6);
             g.drawCircle(20, 12, 5);
             g.endFill();
         },
         {},
         {},
         BlendMode::NORMAL,
         std::nullopt,
         false},
    };
    return list;
}

// What the renderer drew before it knew rectangles: the rasterised segment as one quad.
void drawRasterised(display::BitmapData& target, const Graphics& g, const Case& c) {
    geom::Rectangle clip = target.get_rect();
    if (c.clip) clip = clip.intersection(*c.clip);
    // The matrix is already applied while rasterising, so the quad below needs only a shift to the
    // layer's position. Colour transform and blend mode wait until then and act once on the
    // combined image.
    render::VectorLayer layer = render::VectorRasteriser::rasterise(g, 0, c.matrix, clip);
    // Without an image there is nothing to draw, and the target keeps its backdrop.
    if (!layer.bitmap) return;
    render::RasterState state;
    state.color = c.color;
    state.blend = c.blend;
    state.hasClip = true;
    state.clip = clip;
    render::CpuRasteriser::drawQuad(target, *layer.bitmap, layer.bitmap->get_rect(),
                                    geom::Matrix(1, 0, 0, 1, layer.x, layer.y), state);
}

TEST(SolidRectangles, TheRendererPaintsWhatTheRasteriserPaints) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        auto g = runtime::make<Graphics>();
        c.draw(*g);
        std::vector<SolidRectangles::Rect> rects;
        geom::Rectangle clip = c.clip ? *c.clip : geom::Rectangle(0, 0, kRectsW, kRectsH);
        // A failed expectation does not stop the loop, so the pixels are still compared. Refused
        // cases go through the same comparison, which covers the renderer's other path too.
        EXPECT_EQ(SolidRectangles::collect(*g, 0, c.matrix, c.color, clip, rects), c.fast);
        for (bool transparent : {false, true}) {
            SCOPED_TRACE(transparent ? "transparent target" : "opaque target");
            auto drawn = backdrop(transparent);
            render::CpuRenderer renderer(*drawn);
            // Begin comes first, then the clip, then the drawing. No background colour is passed,
            // and the backdrop has to survive this call, since the expected picture is blended
            // onto the same one.
            renderer.begin(std::nullopt, nullptr);
            if (c.clip) renderer.pushClip(*c.clip, geom::Matrix());
            renderer.drawVector(*g, 0, c.matrix, c.color, c.blend);
            renderer.end();
            auto expected = backdrop(transparent);
            drawRasterised(*expected, *g, c);
            EXPECT_TRUE(testsupport::pixelsNear(pixels(*drawn), pixels(*expected), kRectsW));
        }
    }
}

// Of the four rectangles only the third survives: the first has alpha 0, the second has no width
// and the last lies outside the clip.
TEST(SolidRectangles, RectanglesAreCutToTheClipAndEmptyOnesDropped) {
    auto g = runtime::make<Graphics>();
    g->beginFill(0xFF0000, 0);
    g->drawRect(0, 0, 5, 5);  // paints nothing
    g->beginFill(0x00FF00);
    g->drawRect(1, 1, 0, 5);
    g->drawRect(-100, 2, 300, 4);
    g->drawRect(50, 50, 4, 4);  // outside the clip
    g->endFill();
    std::vector<SolidRectangles::Rect> rects;
    // Both assertions end the test on failure, so rects[0] is not read from an empty list.
    ASSERT_TRUE(SolidRectangles::collect(*g, 0, geom::Matrix(), geom::ColorTransform(),
                                         geom::Rectangle(2.5, 0, 10, 20), rects));
    ASSERT_EQ(rects.size(), 1u);
    // The clip runs from 2.5 to 12.5 and is widened to whole pixels, 2 to 13. Right and bottom are
    // exclusive: y = 2 with height 4 gives bottom 6.
    EXPECT_EQ(rects[0].left, 2);
    EXPECT_EQ(rects[0].right, 13);
    EXPECT_EQ(rects[0].top, 2);
    EXPECT_EQ(rects[0].bottom, 6);
    EXPECT_EQ(rects[0].argb, 0xFF00FF00u);
}

}  // namespace
