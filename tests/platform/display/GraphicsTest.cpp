/*
 * Drives Graphics through its drawing calls and checks what it recorded: the list of segments, the
 * bounds computed from them and the hit test. Fill, line style and pen position are state that one
 * call leaves for the next, so the order of calls inside a test decides what gets drawn. Shapes
 * and lines gather in a vector segment, while tiles and triangles each take a segment of their own
 * and make later shapes start another one. Several tests run a table of cases through one loop,
 * and a fixture holds the bitmap, the Graphics and the square that the triangle tests share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Tilesheet.h"

using namespace platform;
using display::Graphics;
using display::GraphicsSegment;
using display::Tilesheet;
using Kind = GraphicsSegment::Kind;

namespace {

// Compares with a tolerance, since rotated bounds go through sines and cosines and do not come out
// as exact doubles. A failure is reported at the lines in here, so callers that loop over cases
// set a SCOPED_TRACE first.
void expectRect(const geom::Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(GraphicsTest, BoundsOfShapes) {
    struct Case {
        const char* name;
        std::function<void(Graphics&)> draw;
        geom::Rectangle expected;
    };
    const Case cases[] = {
        {"filled rect",
         [](Graphics& g) {
             g.beginFill(0xFF0000);
             g.drawRect(10, 20, 30, 40);
         },
         {10, 20, 30, 40}},
        {"rect with a 4 pixel line",
         [](Graphics& g) {
             // Half of the line lies outside the shape: 4 / 2 = 2 pixels on each side turn 10, 20,
             // 30, 40 into 8, 18, 34, 44.
             g.lineStyle(4);
             g.drawRect(10, 20, 30, 40);
         },
         {8, 18, 34, 44}},
        {"circle",
         [](Graphics& g) {
             g.beginFill(0);
             g.drawCircle(50, 50, 10);
         },
         {40, 40, 20, 20}},
        {"ellipse",
         [](Graphics& g) {
             g.beginFill(0);
             g.drawEllipse(0, 0, 20, 10);
         },
         {0, 0, 20, 10}},
        {"round rect",
         [](Graphics& g) {
             g.beginFill(0);
             // Rounding the corners takes nothing off the box, because the straight parts of the
             // sides still reach it.
             g.drawRoundRect(1, 2, 3, 4, 2);
         },
         {1, 2, 3, 4}},
        // The curve's peak is halfway to its control point, not at it.
        {"curve",
         [](Graphics& g) {
             g.lineStyle(0);
             g.moveTo(0, 0);
             g.curveTo(50, 100, 100, 0);
         },
         {-0.5, -0.5, 101, 51}},
        {"polygon from the pen",
         [](Graphics& g) {
             // No moveTo comes first: the pen of a fresh Graphics is at (0, 0), which gives the
             // polygon its first corner.
             g.beginFill(0);
             g.lineTo(10, 0);
             g.lineTo(10, 5);
             g.endFill();
         },
         {0, 0, 10, 5}},
        {"nothing without fill or line",
         [](Graphics& g) {
             g.drawRect(0, 0, 10, 10);
             g.lineTo(5, 5);
         },
         {}},
        {"a move alone draws nothing",
         [](Graphics& g) {
             g.lineStyle(1);
             g.moveTo(30, 30);
         },
         {}},
        {"after endFill nothing more",
         [](Graphics& g) {
             g.beginFill(0);
             g.drawRect(0, 0, 1, 1);
             g.endFill();
             g.drawRect(5, 5, 1, 1);
         },
         {0, 0, 1, 1}},
        {"non-finite coordinates are ignored",
         [](Graphics& g) {
             g.beginFill(0);
             g.drawRect(0, 0, 2, 2);
             // One bad coordinate drops the whole call. If either call got through, the bounds
             // would grow past the first rectangle or stop being numbers.
             g.drawRect(NAN, 0, 5, 5);
             g.lineTo(INFINITY, 1);
         },
         {0, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Graphics for each case, since fill, line style and pen would otherwise carry over
        // from the case before.
        auto g = runtime::make<Graphics>();
        c.draw(*g);
        expectRect(g->bounds(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST(GraphicsTest, BoundsThroughAMatrix) {
    auto g = runtime::make<Graphics>();
    g->beginFill(0);
    g->drawEllipse(0, 0, 20, 10);
    geom::Matrix turn;
    // acos(-1) is pi, so this is a quarter turn, sending (x, y) to (-y, x). The box 0..20 by 0..10
    // becomes -10..0 by 0..20.
    turn.rotate(std::acos(-1.0) / 2);
    expectRect(g->bounds(turn), -10, 0, 10, 20);

    // A line that keeps its screen thickness is not scaled with the shape.
    auto lines = runtime::make<Graphics>();
    lines->lineStyle(2, 0, 1, false, display::LineScaleMode::NONE);
    lines->moveTo(0, 0);
    lines->lineTo(10, 0);
    geom::Matrix twice(3, 0, 0, 3, 0, 0);
    // The ends scale to (0, 0) and (30, 0), but the thickness stays 2, so the box grows by 1 on
    // each side and not by 3.
    expectRect(lines->bounds(twice), -1, -1, 32, 2);
    // From here the line scales with the shape. It runs from (30, 0) to (30, 30) after the matrix
    // and is 6 thick, covering 27..33 by -3..33. Joined with the first line's -1..31 by -1..1 this
    // gives -1..33 by -3..33, which is 34 by 36.
    lines->lineStyle(2);
    lines->lineTo(10, 10);
    expectRect(lines->bounds(twice), -1, -3, 34, 36);
}

TEST(GraphicsTest, VersionGrowsAndClearEmpties) {
    auto g = runtime::make<Graphics>();
    uint64_t v = g->version();
    // Asks only for growth, not for a step of one, and takes the new value as the base for the
    // next check. Each call below therefore has to raise the version by itself, style changes
    // included.
    auto expectBump = [&] {
        EXPECT_GT(g->version(), v);
        v = g->version();
    };
    g->beginFill(0xFF);
    expectBump();
    g->drawRect(0, 0, 5, 5);
    expectBump();
    g->lineStyle(1);
    expectBump();
    g->endFill();
    expectBump();
    // Changes of fill and line style do not split the list: all the calls so far share one vector
    // segment.
    EXPECT_EQ(g->segments().size(), 1u);
    g->clear();
    expectBump();
    EXPECT_TRUE(g->segments().empty());
    EXPECT_TRUE(g->bounds().isEmpty());
    // clear also drops the fill and the line style.
    g->drawRect(0, 0, 5, 5);
    EXPECT_TRUE(g->bounds().isEmpty());
}

TEST(GraphicsTest, VectorSegmentAfterTilesStartsWithTheCurrentStyles) {
    auto sheet = runtime::make<Tilesheet>(runtime::make<display::BitmapData>(8, 8));
    auto g = runtime::make<Graphics>();
    g->beginFill(0x123456, 0.5);
    g->lineStyle(3, 0xFF);
    g->moveTo(4, 4);
    // With TILE_RECT a tile is six numbers: its position, then the x, y, width and height of its
    // rectangle in the sheet. The tiles end the first vector segment, so the lineTo after them
    // needs a new one.
    g->drawTiles(sheet, std::vector<double>{0, 0, 0, 0, 8, 8}, true, Tilesheet::TILE_RECT);
    g->lineTo(10, 4);
    const auto& segs = g->segments();
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0].kind, Kind::Vector);
    EXPECT_EQ(segs[1].kind, Kind::Tiles);
    EXPECT_TRUE(segs[1].smooth);
    const GraphicsSegment& third = segs[2];
    ASSERT_EQ(third.kind, Kind::Vector);
    ASSERT_EQ(third.fills.size(), 1u);
    EXPECT_EQ(third.fills[0].color, 0x123456u);
    EXPECT_EQ(third.fills[0].alpha, 0.5);
    ASSERT_EQ(third.strokes.size(), 1u);
    EXPECT_EQ(third.strokes[0].thickness, 3);
    // The pen carries over too: the line starts at (4, 4).
    expectRect(g->segmentBounds(2, {}), 2.5, 2.5, 9, 3);
}

// A list drawn after a clear takes the storage of the segments the clear emptied: it is the
// list a fresh Graphics makes of the same calls, and what the cleared list drew (a sheet, a
// bitmap fill) is no longer held.
TEST(GraphicsTest, AListDrawnAfterAClearIsAFreshOnesAndHoldsNothingOfTheOld) {
    auto oldSheet = runtime::make<Tilesheet>(runtime::make<display::BitmapData>(8, 8));
    auto oldBitmap = runtime::make<display::BitmapData>(4, 4);
    const runtime::WeakRef<Tilesheet> oldSheetSeen = oldSheet;
    const runtime::WeakRef<display::BitmapData> oldBitmapSeen = oldBitmap;
    auto sheet = runtime::make<Tilesheet>(runtime::make<display::BitmapData>(8, 8));
    const std::vector<double> tiles = {0, 0, 0, 0, 4, 4};
    auto reused = runtime::make<Graphics>();
    // These calls leave segments of the kinds vector, tiles, triangles, vector. The list drawn
    // later is tiles, vector, tiles, so each segment it takes over held another kind before, and
    // anything not reset would show in the comparison.
    reused->lineStyle(2, 0xFF);
    reused->beginBitmapFill(oldBitmap);
    reused->drawRect(0, 0, 40, 40);
    reused->drawTiles(oldSheet, tiles, true, Tilesheet::TILE_RECT | Tilesheet::TILE_BLEND_ADD);
    reused->drawTriangles(std::vector<double>{0, 0, 4, 0, 0, 4});
    reused->drawCircle(5, 5, 3);
    // The test's own references have to go first. After that only the Graphics can keep the sheet
    // and the bitmap alive, and the weak references tell whether clear let go of them.
    oldSheet = nullptr;
    oldBitmap = nullptr;
    reused->clear();
    EXPECT_TRUE(oldSheetSeen.expired());
    EXPECT_TRUE(oldBitmapSeen.expired());
    auto draw = [&](Graphics& g) {
        g.drawTiles(sheet, tiles, false, Tilesheet::TILE_RECT);
        g.beginFill(0x102030, 0.5);
        g.drawRect(-1, -1, 10, 12);
        g.endFill();
        g.drawTiles(sheet, tiles);
    };
    auto fresh = runtime::make<Graphics>();
    draw(*reused);
    draw(*fresh);
    const auto& a = reused->segments();
    const auto& b = fresh->segments();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].kind, b[i].kind);
        ASSERT_EQ(a[i].commands.size(), b[i].commands.size());
        for (std::size_t c = 0; c < a[i].commands.size(); ++c) {
            EXPECT_EQ(a[i].commands[c].op, b[i].commands[c].op);
            EXPECT_EQ(a[i].commands[c].v, b[i].commands[c].v);
        }
        EXPECT_EQ(a[i].fills.size(), b[i].fills.size());
        EXPECT_EQ(a[i].strokes.size(), b[i].strokes.size());
        EXPECT_EQ(a[i].sheet, b[i].sheet);
        EXPECT_EQ(std::vector<double>(a[i].tileData.begin(), a[i].tileData.end()),
                  std::vector<double>(b[i].tileData.begin(), b[i].tileData.end()));
        EXPECT_EQ(a[i].tileFlags, b[i].tileFlags);
        EXPECT_EQ(a[i].smooth, b[i].smooth);
        EXPECT_EQ(a[i].blend, b[i].blend);
        // The new list has no triangles, so vertices or a triangle bitmap found here could only be
        // left over from the old one.
        EXPECT_TRUE(a[i].vertices.empty());
        EXPECT_FALSE(a[i].triangleFill.bitmap);
    }
    expectRect(reused->bounds(), fresh->bounds().x, fresh->bounds().y, fresh->bounds().width,
               fresh->bounds().height);
}

TEST(GraphicsTest, DrawTilesKeepsOnlyTheFloatsInUse) {
    auto sheet = runtime::make<Tilesheet>(runtime::make<display::BitmapData>(8, 8));
    auto g = runtime::make<Graphics>();
    std::vector<double> data = {0, 0, 0, 0, 4, 4, 10, 10, 0, 0, 4, 4};
    // The last argument limits the call to the first 6 of the 12 numbers, which is one tile. Had
    // the second tile at (10, 10) been taken, the bounds would reach to 14 and not to 4.
    g->drawTiles(sheet, data, false, Tilesheet::TILE_RECT | Tilesheet::TILE_BLEND_ADD, 6);
    data[0] = 99;  // the list is the caller's to reuse
    ASSERT_EQ(g->segments().size(), 1u);
    const GraphicsSegment& seg = g->segments()[0];
    EXPECT_EQ(seg.tileData, (std::vector<double>{0, 0, 0, 0, 4, 4}));
    EXPECT_EQ(seg.blend, display::BlendMode::ADD);
    expectRect(g->bounds(), 0, 0, 4, 4);
    // A null sheet leaves the list as it was, without an empty segment.
    g->drawTiles(nullptr, data);
    EXPECT_EQ(g->segments().size(), 1u);
}

// GoogleTest builds a new fixture for each test, so no fill or segment passes from one test to the
// next.
class GraphicsTrianglesTest : public ::testing::Test {
protected:
    void SetUp() override {
        bitmap = runtime::make<display::BitmapData>(10, 20);
        g = runtime::make<Graphics>();
    }
    // The segment of the last drawTriangles call, if it drew.
    const GraphicsSegment* triangles() {
        // Looks only at the last segment, so a call that drew nothing is seen as null only if no
        // earlier triangles end the list; loops clear first. The pointer goes into the Graphics'
        // own list, so ask again after another drawing call or a clear.
        if (g->segments().empty() || g->segments().back().kind != Kind::Triangles) return nullptr;
        return &g->segments().back();
    }

    // Four vertices of a square.
    const std::vector<double> square = {0, 0, 10, 0, 10, 10, 0, 10};
    runtime::Ref<display::BitmapData> bitmap;
    runtime::Ref<Graphics> g;
};

TEST_F(GraphicsTrianglesTest, IndicesAreValidated) {
    struct Case {
        const char* name;
        std::vector<int32_t> indices;
        std::vector<int32_t> kept;
    };
    // The square has vertices 0 to 3. In {0, 1, 4, 2, 3, 0} the 4 is past the end, so the triple
    // 0, 1, 4 goes as a whole and 2, 3, 0 stays. The huge index matters because a vertex's numbers
    // start at twice its index, and doubling this one overflows 32 bits.
    const Case cases[] = {
        {"all valid", {0, 1, 2, 2, 3, 0}, {0, 1, 2, 2, 3, 0}},
        {"out of range skips its triangle", {0, 1, 4, 2, 3, 0}, {2, 3, 0}},
        {"negative skips its triangle", {0, 1, 2, -1, 3, 0}, {0, 1, 2}},
        {"a partial triangle is ignored", {0, 1, 2, 3, 0}, {0, 1, 2}},
        {"huge index", {0, 1, 2147483647}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->clear();
        g->beginFill(0xFF0000);
        g->drawTriangles(square, c.indices);
        // When no triangle is left there must be no triangles segment at all, not one with empty
        // indices.
        if (c.kept.empty()) {
            EXPECT_EQ(triangles(), nullptr);
            continue;
        }
        ASSERT_NE(triangles(), nullptr);
        EXPECT_EQ(triangles()->indices, c.kept);
    }
}

TEST_F(GraphicsTrianglesTest, CornersThatAreNotNumbersSkipTheirTriangle) {
    g->beginFill(0);
    // Vertex 3 has a NaN x and vertex 4 an infinite y. The second triangle uses 3 and the third
    // uses 4, so only the first remains.
    g->drawTriangles(std::vector<double>{0, 0, 10, 0, 10, 10, NAN, 0, 0, INFINITY},
                     std::vector<int32_t>{0, 1, 2, 0, 1, 3, 4, 1, 2});
    ASSERT_NE(triangles(), nullptr);
    EXPECT_EQ(triangles()->indices, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(GraphicsTrianglesTest, WithoutIndicesVerticesGoInTriples) {
    g->beginFill(0);
    g->drawTriangles(std::vector<double>{0, 0, 1, 0, 1, 1, 5, 5, 6});  // 4 whole vertices
    ASSERT_NE(triangles(), nullptr);
    EXPECT_EQ(triangles()->indices, (std::vector<int32_t>{0, 1, 2}));
    // The ninth number is half a vertex and is dropped. The fourth vertex stays in the list
    // although no triangle uses it.
    EXPECT_EQ(triangles()->vertices.size(), 8u);
    expectRect(g->bounds(), 0, 0, 1, 1);  // the unused vertex does not count
}

TEST_F(GraphicsTrianglesTest, NothingIsDrawnWithoutAFill) {
    g->drawTriangles(square, std::vector<int32_t>{0, 1, 2});
    EXPECT_TRUE(g->segments().empty());
}

TEST_F(GraphicsTrianglesTest, UvDataWithOrWithoutT) {
    g->beginBitmapFill(bitmap, nullptr, true, true);
    g->drawTriangles(square, std::vector<int32_t>{0, 1, 2},
                     std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1});
    // Twelve values for four vertices means three for each, and the third is dropped: 0, 0, 9
    // becomes 0, 0. The 9s would show up in the result if the values were read in pairs.
    g->drawTriangles(square, std::vector<int32_t>{0, 1, 2},
                     std::vector<double>{0, 0, 9, 1, 0, 9, 1, 1, 9, 0, 1, 9});
    // Short uv data reads 0 for the missing values.
    g->drawTriangles(square, std::vector<int32_t>{0, 1, 2}, std::vector<double>{0.5, 0.5});
    const auto& segs = g->segments();
    ASSERT_EQ(segs.size(), 4u);  // the fill's vector segment first
    EXPECT_EQ(segs[1].uvs, (std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(segs[2].uvs, (std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(segs[3].uvs, (std::vector<double>{0.5, 0.5, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(segs[1].smooth);
    EXPECT_EQ(segs[1].triangleFill.bitmap, bitmap);
}

TEST_F(GraphicsTrianglesTest, WithoutUvDataTheFillMatrixPlacesTheBitmap) {
    geom::Matrix m(2, 0, 0, 2, 10, 0);  // the 10 × 20 bitmap covers (10, 0)-(30, 40)
    g->beginBitmapFill(bitmap, &m);
    g->drawTriangles(std::vector<double>{10, 0, 30, 0, 30, 40});
    ASSERT_EQ(g->segments().size(), 2u);
    // The coordinates are the vertices taken back through the matrix and divided by the bitmap's
    // size. For (30, 40): (30 - 10) / 2 / 10 = 1 and 40 / 2 / 20 = 1.
    EXPECT_EQ(g->segments()[1].uvs, (std::vector<double>{0, 0, 1, 0, 1, 1}));
}

TEST_F(GraphicsTrianglesTest, ColoursAndBlend) {
    g->beginFill(0xFFFFFF);
    // The cast is needed because 0x80FF0000 does not fit a signed 32-bit integer, and a braced
    // list rejects such a constant. The bits come back unchanged as unsigned colours.
    g->drawTriangles(square, std::vector<int32_t>{0, 1, 2}, {}, display::TriangleCulling::NONE,
                     std::vector<int32_t>{static_cast<int32_t>(0x80FF0000u), 0x0000FF00},
                     Tilesheet::TILE_BLEND_MULTIPLY);
    const GraphicsSegment& seg = g->segments().back();
    // Missing colours are neutral.
    EXPECT_EQ(seg.colors,
              (std::vector<uint32_t>{0x80FF0000u, 0x0000FF00u, 0xFFFFFFFFu, 0xFFFFFFFFu}));
    EXPECT_EQ(seg.blend, display::BlendMode::MULTIPLY);
    EXPECT_TRUE(seg.uvs.empty());
}

TEST(GraphicsTest, GradientStopsAreMadeConsistent) {
    auto g = runtime::make<Graphics>();
    // Two alphas are the shortest list, so the third colour and ratio go. Alpha 2 is limited to 1,
    // and the ratio 100, being below the 200 before it, is raised to 200.
    g->beginGradientFill(display::GradientType::LINEAR,
                         std::vector<int32_t>{0x10FF0000, 0x00FF00, 0xFF},
                         std::vector<double>{2, 0.5}, std::vector<int32_t>{200, 100, 255});
    const auto& fill = g->segments()[0].fills[0];
    // Cut to the shortest list, colours to RGB, alphas limited, ratios never decreasing.
    EXPECT_EQ(fill.colors, (std::vector<uint32_t>{0xFF0000, 0x00FF00}));
    EXPECT_EQ(fill.alphas, (std::vector<double>{1, 0.5}));
    EXPECT_EQ(fill.ratios, (std::vector<double>{200, 200}));
}

TEST(GraphicsTest, LineStyleDefaultsAndEnd) {
    auto g = runtime::make<Graphics>();
    g->lineStyle(1.5, 0xFF0000);
    // Values out of range are limited, not refused: thickness 300 becomes 255, alpha 7 becomes 1,
    // miter limit 0 becomes 1, and the colour keeps its low 24 bits.
    g->lineStyle(300, 0x1FF0000, 7, true, {}, display::CapsStyle::SQUARE, {}, 0);
    // Without arguments the call ends the line. It adds no stroke, which is why two are expected
    // below, but it does record a command, whose style of -1 stands for no line.
    g->lineStyle();
    const auto& seg = g->segments()[0];
    ASSERT_EQ(seg.strokes.size(), 2u);
    EXPECT_EQ(seg.strokes[0].scaleMode, display::LineScaleMode::NORMAL);
    EXPECT_EQ(seg.strokes[0].caps, display::CapsStyle::ROUND);
    EXPECT_EQ(seg.strokes[0].joints, display::JointStyle::ROUND);
    EXPECT_EQ(seg.strokes[0].miterLimit, 3);
    EXPECT_EQ(seg.strokes[1].thickness, 255);
    EXPECT_EQ(seg.strokes[1].color, 0xFF0000u);
    EXPECT_EQ(seg.strokes[1].alpha, 1);
    EXPECT_EQ(seg.strokes[1].caps, display::CapsStyle::SQUARE);
    EXPECT_EQ(seg.strokes[1].miterLimit, 1);
    EXPECT_EQ(seg.commands.back().op, display::GraphicsCommand::Op::LineStyle);
    EXPECT_EQ(seg.commands.back().style, -1);
    g->drawRect(0, 0, 4, 4);
    EXPECT_TRUE(g->bounds().isEmpty());
}

TEST(GraphicsTest, HitTestFollowsTheShape) {
    auto sheet = runtime::make<Tilesheet>(runtime::make<display::BitmapData>(8, 8));
    auto g = runtime::make<Graphics>();
    g->beginFill(0, 0);  // transparent, still hit
    g->drawCircle(20, 20, 10);
    // Both rectangles must be drawn under the same fill for the inner one to cut a hole: a point
    // in both is inside twice, an even count, and so outside.
    g->drawRect(50, 0, 20, 20);
    g->drawRect(55, 5, 10, 10);  // a hole by the even-odd rule
    g->endFill();
    g->lineStyle(4);
    g->moveTo(0, 50);
    g->lineTo(40, 50);
    g->drawTiles(sheet, std::vector<double>{100, 0, 0, 0, 8, 8}, false, Tilesheet::TILE_RECT);
    // The endFill above closed the earlier fill, and triangles without a fill would not be
    // recorded.
    g->beginFill(0);
    g->drawTriangles(std::vector<double>{0, 60, 10, 60, 0, 70});
    struct Case {
        double x, y;
        bool hit;
    };
    // Each pair is a hit and a near miss. (12, 12) is about 11.3 from the circle's centre, past
    // its radius of 10. The line covers y from 48 to 52, the tile x from 100 to 108. The
    // triangle's long edge is x + y = 70, with (2, 62) at 64 inside and (9, 69) at 78 beyond.
    const Case cases[] = {
        {20, 20, true},   {12, 12, false},  // the circle, and its box corner
        {52, 2, true},    {60, 10, false},  // the ring, and its hole
        {20, 51.5, true}, {20, 53, false},  // the 4 pixel line
        {104, 4, true},   {109, 4, false},  // the tile
        {2, 62, true},    {9, 69, false},   // the triangle and across its long edge
    };
    for (const Case& c : cases) EXPECT_EQ(g->hitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
}

}  // namespace
