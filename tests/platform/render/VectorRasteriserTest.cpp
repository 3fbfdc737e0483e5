/*
 * Checks the rasteriser by drawing through Graphics calls, rasterising one segment and comparing
 * single pixels with expected ARGB values. A test draws into the fixture's g, calls render, which
 * replaces layer, and then reads back through at or alphaAt, so a read reflects only the latest
 * render. The table-driven tests clear g before each case, because drawing commands would
 * otherwise add up from one case to the next. Pixels fully inside or outside a shape are mostly
 * compared exactly, while near allows a tolerance for mixed or half-transparent colours.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Tilesheet.h"
#include "platform/render/VectorRasteriser.h"

using namespace platform;
using display::Graphics;
using render::VectorLayer;
using render::VectorRasteriser;

namespace {

// Rasterises segment 0 of a Graphics into a 100 × 100 target and reads pixels in target space.
class VectorRasteriserTest : public ::testing::Test {
protected:
    void SetUp() override { g = runtime::make<Graphics>(); }

    // With the defaults, one drawing unit is one target pixel, so the tests can use shape
    // coordinates as pixel coordinates.
    void render(const geom::Matrix& world = {}, const geom::Rectangle& target = {0, 0, 100, 100},
                std::size_t segment = 0) {
        layer = VectorRasteriser::rasterise(*g, segment, world, target);
    }
    // The layer's bitmap has its own origin at (layer.x, layer.y) in the target: with layer.x 10,
    // target x 12 reads bitmap column 2. A null bitmap reads as 0, just like a transparent pixel,
    // so a test that must tell the two apart checks layer.bitmap itself.
    uint32_t at(int32_t x, int32_t y) const {
        if (!layer.bitmap) return 0;
        return layer.bitmap->getPixel32(x - layer.x, y - layer.y);
    }
    // Needed for black fills and lines, where only the alpha separates a drawn pixel from an empty
    // one.
    uint32_t alphaAt(int32_t x, int32_t y) const { return at(x, y) >> 24; }

    runtime::Ref<Graphics> g;
    VectorLayer layer;
};

// Each channel of an ARGB pixel within a tolerance.
::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        // Signed, so that a - e can go below zero; in uint32_t it would wrap to a huge difference.
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X is not near 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(VectorRasteriserTest, FilledRectangleInsideAndOutside) {
    g->beginFill(0xFF0000);
    g->drawRect(10, 20, 30, 40);
    // No endFill follows, so this also needs a fill that is still open to be painted. The
    // rectangle covers columns 10 to 39 and rows 20 to 59; its right and bottom edges, 40 and 60,
    // are exclusive.
    render();
    ASSERT_NE(layer.bitmap, nullptr);
    EXPECT_EQ(at(10, 20), 0xFFFF0000u);
    EXPECT_EQ(at(39, 59), 0xFFFF0000u);
    EXPECT_EQ(at(9, 30), 0u);
    EXPECT_EQ(at(40, 30), 0u);
    EXPECT_EQ(at(20, 60), 0u);
}

TEST_F(VectorRasteriserTest, HalfTransparentFillKeepsItsColourUnpremultiplied) {
    g->beginFill(0x3366CC, 0.5);
    g->drawRect(0, 0, 10, 10);
    render();
    // An alpha of 0.5 is 127.5 of 255, hence the tolerance. Premultiplied channels would read
    // about 0x801A3366, far outside it.
    EXPECT_TRUE(near(at(5, 5), 0x803366CC, 2));
}

TEST_F(VectorRasteriserTest, CircleCentreAndOutside) {
    g->beginFill(0x00FF00);
    g->drawCircle(50, 50, 20);
    render();
    EXPECT_EQ(at(50, 50), 0xFF00FF00u);
    // The circle's top is at y 30. The far corner of this pixel, (51, 31), is about 19.03 from the
    // centre, within the radius of 20, so the pixel is fully covered.
    EXPECT_EQ(at(50, 31), 0xFF00FF00u);
    EXPECT_EQ(at(33, 33), 0u);  // inside the box, outside the circle
    EXPECT_EQ(at(50, 72), 0u);
}

TEST_F(VectorRasteriserTest, RoundedCornersAndEllipse) {
    g->beginFill(0xFFFFFF);
    // The last two arguments are the full width and height of the corner ellipse, so the radii are
    // 10 and 5: the top edge is straight from x 10 to 30 and the left edge from y 5 to 15.
    g->drawRoundRect(0, 0, 40, 20, 20, 10);
    // Takes the bounding box, unlike drawCircle, so the centre is (70, 10).
    g->drawEllipse(50, 0, 40, 20);
    render();
    EXPECT_EQ(alphaAt(0, 0), 0u);     // the corner is cut
    EXPECT_EQ(alphaAt(20, 0), 255u);  // the straight edge is not
    EXPECT_EQ(alphaAt(0, 10), 255u);
    EXPECT_EQ(alphaAt(70, 10), 255u);
    EXPECT_EQ(alphaAt(51, 1), 0u);
}

TEST_F(VectorRasteriserTest, EvenOddLeavesAHole) {
    g->beginFill(0);
    g->drawRect(0, 0, 30, 30);
    // Drawn within the same fill: (15, 15) is inside two outlines, an even count, and stays empty,
    // while (5, 5) is inside one.
    g->drawRect(10, 10, 10, 10);
    g->endFill();
    render();
    EXPECT_EQ(alphaAt(5, 5), 255u);
    EXPECT_EQ(alphaAt(15, 15), 0u);
}

TEST_F(VectorRasteriserTest, OpenPolygonAndCurveAreClosedForTheFill) {
    g->beginFill(0x0000FF);
    g->moveTo(0, 0);
    g->lineTo(40, 0);
    // The missing third side runs along x + y = 40, which leaves (5, 5) inside and (35, 35)
    // outside.
    g->lineTo(0, 40);
    g->moveTo(50, 40);
    // Half-way along, y is 0.25 · 40 + 0.5 · 0 + 0.25 · 40 = 20, so row 15 is empty although the
    // control point is at y 0.
    g->curveTo(70, 0, 90, 40);
    g->endFill();
    render();
    EXPECT_EQ(at(5, 5), 0xFF0000FFu);
    EXPECT_EQ(alphaAt(35, 35), 0u);
    EXPECT_EQ(alphaAt(70, 30), 255u);  // under the curve's peak (y 20)
    EXPECT_EQ(alphaAt(70, 15), 0u);
}

TEST_F(VectorRasteriserTest, StrokeWidthFollowsTheScaleMode) {
    struct Case {
        const char* name;
        display::LineScaleMode mode;
        double scale;
        int halfWidth;  // covered rows on each side of the line
    };
    const Case cases[] = {
        {"normal", display::LineScaleMode::NORMAL, 1, 2},
        {"normal scaled", display::LineScaleMode::NORMAL, 2, 4},
        {"none scaled", display::LineScaleMode::NONE, 2, 2},
        {"vertical scaled", display::LineScaleMode::VERTICAL, 2, 4},
        {"horizontal scaled vertically", display::LineScaleMode::HORIZONTAL, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->clear();
        g->lineStyle(4, 0xFF0000, 1, false, c.mode, display::CapsStyle::NONE);
        g->moveTo(5, 10);
        g->lineTo(40, 10);
        // HORIZONTAL gets a scale of 1 across and 2 down. With 2 both ways its stroke would widen
        // too, and the case could not show that the vertical scale is ignored.
        geom::Matrix scale(
            c.scale == 2 && c.mode == display::LineScaleMode::HORIZONTAL ? 1 : c.scale, 0, 0,
            c.scale, 0, 0);
        render(scale);
        // For NORMAL at scale 2 the line lies at y 20 and is 8 wide: rows 16 to 23 are covered, 15
        // and 24 are empty.
        const int y = static_cast<int>(10 * c.scale);
        EXPECT_EQ(at(30, y - c.halfWidth), 0xFFFF0000u);
        EXPECT_EQ(at(30, y + c.halfWidth - 1), 0xFFFF0000u);
        EXPECT_EQ(alphaAt(30, y - c.halfWidth - 1), 0u);
        EXPECT_EQ(alphaAt(30, y + c.halfWidth), 0u);
    }
}

TEST_F(VectorRasteriserTest, CapsAndHairline) {
    struct Case {
        display::CapsStyle caps;
        uint32_t pastTheEnd;  // alpha two pixels past the end point
    };
    // A square cap adds half the thickness, 4 pixels, so the stroke reaches x 64 and covers column
    // 61; without a cap it stops at 60.
    const Case cases[] = {{display::CapsStyle::NONE, 0}, {display::CapsStyle::SQUARE, 255}};
    for (const Case& c : cases) {
        g->clear();
        g->lineStyle(8, 0, 1, false, {}, c.caps);
        g->moveTo(20, 20);
        g->lineTo(60, 20);
        render();
        EXPECT_EQ(alphaAt(61, 20), c.pastTheEnd);
    }
    // A thickness of 0 is one target pixel whatever the scale.
    g->clear();
    g->lineStyle(0, 0xFF);
    // 5.625 · 4 = 22.5, so the one-pixel line fills row 22 exactly. Off a row centre it would
    // straddle two rows and neither would be fully covered.
    g->moveTo(0, 5.625);  // on the centres of target row 22
    g->lineTo(10, 5.625);
    render(geom::Matrix(4, 0, 0, 4, 0, 0));
    EXPECT_EQ(at(20, 22), 0xFF0000FFu);
    EXPECT_EQ(alphaAt(20, 21), 0u);
    EXPECT_EQ(alphaAt(20, 23), 0u);
}

TEST_F(VectorRasteriserTest, JointsAtARightAngle) {
    // A 10 pixel line turning at (50, 50): the outer corner of the stroke is at (55, 55).
    struct Case {
        display::JointStyle joints;
        int x, y;
        uint32_t alpha;
    };
    // The mitre fills up to (55, 55). The round joint is a circle of radius 5 about (50, 50): the
    // far corner of pixel (52, 52) is 4.24 away, the near corner of (54, 54) 5.66. The bevel cuts
    // along x + y = 105, which pixel (52, 51) just touches from inside and (53, 53) lies beyond.
    const Case cases[] = {
        {display::JointStyle::MITER, 54, 54, 255}, {display::JointStyle::ROUND, 52, 52, 255},
        {display::JointStyle::ROUND, 54, 54, 0},   {display::JointStyle::BEVEL, 52, 51, 255},
        {display::JointStyle::BEVEL, 53, 53, 0},
    };
    for (const Case& c : cases) {
        g->clear();
        g->lineStyle(10, 0, 1, false, {}, display::CapsStyle::NONE, c.joints);
        g->moveTo(10, 50);
        g->lineTo(50, 50);
        g->lineTo(50, 10);
        render();
        EXPECT_EQ(alphaAt(c.x, c.y), c.alpha)
            << static_cast<int>(c.joints) << " at " << c.x << ", " << c.y;
    }
}

TEST_F(VectorRasteriserTest, LinesGoOverTheirFill) {
    g->lineStyle(6, 0xFF0000);
    g->beginFill(0x0000FF);
    g->drawRect(10, 10, 40, 40);
    g->endFill();
    render();
    EXPECT_EQ(at(30, 30), 0xFF0000FFu);
    // The stroke is centred on the edge and spans x 7 to 13, so this pixel belongs to both fill
    // and line and shows which is painted last.
    EXPECT_EQ(at(10, 30), 0xFFFF0000u);
    EXPECT_EQ(at(8, 30), 0xFFFF0000u);
}

TEST_F(VectorRasteriserTest, LinearGradientEndsAndMiddle) {
    geom::Matrix box;
    box.createGradientBox(100, 10);
    struct Case {
        display::InterpolationMethod method;
        uint32_t middle;
    };
    // Linear light puts the half-way mix of red and blue near 188 in sRGB.
    const Case cases[] = {{display::InterpolationMethod::RGB, 0xFF800080},
                          {display::InterpolationMethod::LINEAR_RGB, 0xFFBC00BC}};
    for (const Case& c : cases) {
        g->clear();
        g->beginGradientFill(display::GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                             &box, display::SpreadMethod::PAD, c.method);
        g->drawRect(0, 0, 100, 10);
        render();
        EXPECT_TRUE(near(at(0, 5), 0xFFFF0000, 8));
        EXPECT_TRUE(near(at(99, 5), 0xFF0000FF, 8));
        // The centre of pixel 50 is at 50.5 of 100, a little past the middle: red is about 126 in
        // the RGB case, not 128.
        EXPECT_TRUE(near(at(50, 5), c.middle, 4));
    }
}

TEST_F(VectorRasteriserTest, GradientSpreadBeyondItsBox) {
    geom::Matrix box;
    box.createGradientBox(40, 10);  // the gradient spans x 0..40 of a 100 wide rectangle
    struct Case {
        display::SpreadMethod spread;
        uint32_t at60;  // half a span past the end
        uint32_t at50;  // a quarter span past the end
    };
    // x 60 is 1.5 spans along, where REFLECT and REPEAT both give the middle colour. x 50, at 1.25
    // spans, tells them apart: REFLECT runs back to 0.75, mostly blue, and REPEAT starts again at
    // 0.25, mostly red.
    const Case cases[] = {
        {display::SpreadMethod::PAD, 0xFF0000FF, 0xFF0000FF},
        {display::SpreadMethod::REFLECT, 0xFF800080, 0xFF4000BF},
        {display::SpreadMethod::REPEAT, 0xFF800080, 0xFFBF0040},
    };
    for (const Case& c : cases) {
        g->clear();
        g->beginGradientFill(display::GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                             &box, c.spread);
        g->drawRect(0, 0, 100, 10);
        render();
        EXPECT_TRUE(near(at(60, 5), c.at60, 5)) << static_cast<int>(c.spread);
        EXPECT_TRUE(near(at(50, 5), c.at50, 5)) << static_cast<int>(c.spread);
    }
}

TEST_F(VectorRasteriserTest, RadialGradientCentreAndRim) {
    geom::Matrix box;
    // The box is 80 wide and moved by 10, which puts the centre at (50, 50) with a radius of 40.
    // Pixel (50, 11) is about 38.5 out, where alpha has fallen to roughly 10.
    box.createGradientBox(80, 80, 0, 10, 10);
    g->beginGradientFill(display::GradientType::RADIAL, {0xFFFFFF, 0x000000}, {1, 0}, {0, 255},
                         &box);
    g->drawRect(0, 0, 100, 100);
    render();
    EXPECT_TRUE(near(at(50, 50), 0xFFFFFFFF, 6));
    EXPECT_LT(alphaAt(50, 11), 16u);
    EXPECT_EQ(alphaAt(5, 5), 0u);  // padded with the last stop
}

TEST_F(VectorRasteriserTest, BitmapFillWithMatrixRepeatAndEdges) {
    auto bitmap = runtime::make<display::BitmapData>(2, 2, true, 0);
    bitmap->setPixel32(0, 0, 0xFFFF0000);
    bitmap->setPixel32(1, 0, 0xFF00FF00);
    bitmap->setPixel32(0, 1, 0xFF0000FF);
    bitmap->setPixel32(1, 1, 0x80FFFFFF);
    geom::Matrix scale(10, 0, 0, 10, 0, 0);
    struct Case {
        bool repeat;
        uint32_t at25;  // past the bitmap's right edge
    };
    // The matrix makes each bitmap pixel a 10 × 10 block, so x 25 falls in column 2 of a bitmap 2
    // wide. Repeating wraps to column 0, red; otherwise the edge column 1, green, is extended.
    const Case cases[] = {{true, 0xFFFF0000}, {false, 0xFF00FF00}};
    for (const Case& c : cases) {
        g->clear();
        g->beginBitmapFill(bitmap, &scale, c.repeat, false);
        g->drawRect(0, 0, 40, 40);
        render();
        EXPECT_EQ(at(5, 5), 0xFFFF0000u);
        EXPECT_EQ(at(15, 5), 0xFF00FF00u);
        EXPECT_EQ(at(5, 15), 0xFF0000FFu);
        EXPECT_TRUE(near(at(15, 15), 0x80FFFFFF, 1));
        EXPECT_EQ(at(25, 5), c.at25);
    }
}

TEST_F(VectorRasteriserTest, WorldTransformAndTargetBounds) {
    g->beginFill(0xFF0000);
    g->drawRect(0, 0, 10, 10);
    // Scales by 2 and then moves by (30, 40), so the square covers x 30 to 50 and y 40 to 60.
    render(geom::Matrix(2, 0, 0, 2, 30, 40));
    EXPECT_EQ(at(30, 40), 0xFFFF0000u);
    EXPECT_EQ(at(49, 59), 0xFFFF0000u);
    EXPECT_EQ(alphaAt(50, 50), 0u);
    // The layer covers only the part inside the target.
    render(geom::Matrix(2, 0, 0, 2, 30, 40), {0, 0, 40, 45});
    // Stops the test here on null, since the checks below dereference the bitmap.
    ASSERT_NE(layer.bitmap, nullptr);
    EXPECT_GE(layer.x, 0);
    EXPECT_LE(layer.x + layer.bitmap->get_width(), 40);
    EXPECT_LE(layer.y + layer.bitmap->get_height(), 45);
    EXPECT_EQ(at(35, 42), 0xFFFF0000u);
}

TEST_F(VectorRasteriserTest, NothingToDrawGivesNoBitmap) {
    struct Case {
        const char* name;
        std::function<void(Graphics&)> draw;
        geom::Matrix world;
        geom::Rectangle target;
    };
    // Made outside the table because the tiles case captures it by reference and runs later, in
    // the loop.
    auto sheet = runtime::make<display::Tilesheet>(runtime::make<display::BitmapData>(4, 4));
    const Case cases[] = {
        {"no fill, no line", [](Graphics& g) { g.drawRect(0, 0, 10, 10); }, {}, {0, 0, 100, 100}},
        {"transparent fill and line",
         [](Graphics& g) {
             g.lineStyle(2, 0xFF, 0);
             g.beginFill(0xFF, 0);
             g.drawRect(0, 0, 10, 10);
         },
         {},
         {0, 0, 100, 100}},
        {"outside the target",
         [](Graphics& g) {
             g.beginFill(0);
             g.drawRect(200, 0, 10, 10);
         },
         {},
         {0, 0, 100, 100}},
        {"a tiles segment",
         [&](Graphics& g) {
             g.drawTiles(sheet, std::vector<double>{0, 0, 0, 0, 4, 4}, false, 32);
         },
         {},
         {0, 0, 100, 100}},
        {"a singular transform",
         [](Graphics& g) {
             g.beginFill(0);
             g.drawRect(0, 0, 10, 10);
         },
         {0, 0, 0, 0, 5, 5},
         {0, 0, 100, 100}},
        {"a disposed bitmap fill",
         [](Graphics& g) {
             auto b = runtime::make<display::BitmapData>(4, 4);
             b->dispose();
             g.beginBitmapFill(b);
             g.drawRect(0, 0, 10, 10);
         },
         {},
         {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->clear();
        c.draw(*g);
        render(c.world, c.target);
        EXPECT_EQ(layer.bitmap, nullptr);
    }
    // g still holds the last case's drawing; an index past its segments gives an empty layer as
    // well.
    EXPECT_EQ(VectorRasteriser::rasterise(*g, 5, {}, {0, 0, 10, 10}).bitmap, nullptr);
}

}  // namespace
