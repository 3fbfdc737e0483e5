/*
 * Checks how a triangle batch gathers meshes and quads into flat lists and hands them to a drawing
 * canvas. The tests take a fresh batch from the fixture, append to it with addTriangles or
 * addQuad, and read its public lists and counters. The rendering tests go one step further and
 * inspect the triangle segments recorded by the canvas. What is appended later depends on what is
 * already there, since new indices are shifted by the vertices stored before them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Graphics.h"
#include "platform/geom/ColorTransform.h"
#include "tests/support/DrawBatchFixture.h"
#include "voruda/graphics/tile/VorDrawTrianglesItem.h"
#include "voruda/math/VorPoint.h"

using namespace platform::display;
using namespace voruda::graphics::tile;
using platform::geom::ColorTransform;
using runtime::make;
using runtime::Ref;
using voruda::math::VorMatrix;
using voruda::math::VorPoint;
using voruda::math::VorRect;

namespace {

// Flat x, y pairs for three corners. The bounding box runs from 10 to 20 on both axes, and the
// culling cases are chosen around those edges.
const std::vector<double> kTriangle{10, 10, 20, 10, 10, 20};
const std::vector<int32_t> kIndices{0, 1, 2};
const std::vector<double> kUvs{0, 0, 1, 0, 0, 1};

class VorDrawTrianglesItemTest : public testsupport::DrawBatchFixture {
protected:
    // Hides the fixture's template of the same name, so the call has to be qualified with the base
    // class.
    Ref<VorDrawTrianglesItem> batchOf(bool colored) { return DrawBatchFixture::batchOf<VorDrawTrianglesItem>(graphic, colored); }
    // The rectangle is weak and goes back to its pool during addTriangles, so every call needs a
    // new one.
    static Ref<VorRect> view(double x, double y, double w, double h) { return VorRect::weak(x, y, w, h); }

    // Ten by twenty, so a frame of that same size covers texture coordinates 0 to 1.
    Ref<voruda::graphics::VorGraphic> graphic = graphicOf(10, 20);
    Ref<Graphics> canvas = make<Graphics>();
};

TEST_F(VorDrawTrianglesItemTest, AppendsVisibleMeshWithIndicesOffsetByEarlierVertices) {
    auto item = batchOf(true);
    item->addTriangles(kTriangle, kIndices, kUvs, std::vector<int32_t>{1, 2, 3}, nullptr, view(0, 0, 100, 100));
    // The position is added to every vertex: (10, 10) moved by (1, 2) is stored as (11, 12).
    item->addTriangles(kTriangle, kIndices, kUvs, std::vector<int32_t>{4, 5, 6}, VorPoint::weak(1, 2),
                       view(0, 0, 100, 100));
    EXPECT_EQ(item->vertices, (std::vector<double>{10, 10, 20, 10, 10, 20, 11, 12, 21, 12, 11, 22}));
    // The second mesh also came in as 0, 1, 2; three vertices were already stored, so it becomes
    // 3, 4, 5.
    EXPECT_EQ(item->indices, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(item->uvtData.size(), 12u);
    EXPECT_EQ(item->colors, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    // Counts single coordinates, not points: 12 numbers make the 6 vertices, and 6 indices make
    // the 2 triangles.
    EXPECT_EQ(item->verticesPosition, 12);
    EXPECT_EQ(item->indicesPosition, 6);
    EXPECT_EQ(item->colorsPosition, 6);
    EXPECT_EQ(item->get_numVertices(), 6);
    EXPECT_EQ(item->get_numTriangles(), 2);
    // The bounds describe the last mesh alone. A union of both would start at (10, 10) and be 11
    // by 12.
    EXPECT_EQ(item->bounds->toString(), VorRect::get(11, 12, 10, 10)->toString());
}

TEST_F(VorDrawTrianglesItemTest, CullsMeshesOutsideOrTouchingTheView) {
    struct Case {
        const char* name;
        double vx, vy, vw, vh;
        bool kept;
    };
    // Overlap must be strict. A view starting at x = 20, where the box ends, shares only an edge
    // and drops the mesh, as does one ending at y = 10. The last view ends at -50 + 40 = -10.
    const Case cases[] = {
        {"inside", 0, 0, 100, 100, true},
        {"partly inside", 15, 15, 100, 100, true},
        {"beyond", 30, 30, 100, 100, false},
        {"box ends at view x", 20, 0, 100, 100, false},
        {"view ends at box y", 0, 0, 100, 10, false},
        {"left of the view", -50, 0, 40, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = batchOf(false);
        item->addTriangles(kTriangle, kIndices, kUvs, {}, nullptr, view(c.vx, c.vy, c.vw, c.vh));
        EXPECT_EQ(item->vertices.size(), c.kept ? 6u : 0u);
        EXPECT_EQ(item->indices.size(), c.kept ? 3u : 0u);
        EXPECT_EQ(item->uvtData.size(), c.kept ? 6u : 0u);
        EXPECT_EQ(item->verticesPosition, c.kept ? 6 : 0);
    }
}

TEST_F(VorDrawTrianglesItemTest, DefaultViewIsTheGameArea) {
    // With no view argument the mesh is tested against this 15 by 15 area: a box starting at 10
    // reaches into it, one starting at 30 does not.
    voruda::VorG::width = 15;
    voruda::VorG::height = 15;
    auto item = batchOf(false);
    item->addTriangles(kTriangle, kIndices, kUvs);
    const std::vector<double> far{30, 30, 40, 30, 30, 40};
    item->addTriangles(far, kIndices, kUvs);
    EXPECT_EQ(item->get_numTriangles(), 1);
}

TEST_F(VorDrawTrianglesItemTest, BadIndicesDropTheMeshWithAWarning) {
    struct Case {
        const char* name;
        std::vector<int32_t> indices;
    };
    // The mesh has three vertices, so valid indices are 0 to 2. The last case uses only valid
    // indices, but four of them do not divide by three.
    const Case cases[] = {
        {"past the last vertex", {0, 1, 3}},
        {"negative", {0, -1, 2}},
        {"not whole triangles", {0, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the single warning expected below belongs to this one.
        traces.clear();
        auto item = batchOf(true);
        item->addTriangles(kTriangle, kIndices, kUvs, std::vector<int32_t>{7, 7, 7}, nullptr, view(0, 0, 100, 100));
        item->addTriangles(kTriangle, c.indices, kUvs, std::vector<int32_t>{8, 8, 8}, nullptr, view(0, 0, 100, 100));
        // A refused mesh leaves no trace in any list; vertices or colours left behind would put
        // the later ones out of step.
        EXPECT_EQ(item->vertices.size(), 6u);
        EXPECT_EQ(item->indices, kIndices);
        EXPECT_EQ(item->uvtData.size(), 6u);
        EXPECT_EQ(item->colors.size(), 3u);
        // Asserted rather than expected, because the next line reads the first entry.
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_NE(traces[0].find("Warning"), std::string::npos);
        // The batch still takes good meshes, numbered after the kept vertices.
        item->addTriangles(kTriangle, kIndices, kUvs, std::vector<int32_t>{9, 9, 9}, nullptr, view(0, 0, 100, 100));
        // Had the refused mesh left its vertices, these last three would be 6, 7, 8.
        EXPECT_EQ(item->indices, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    }
}

TEST_F(VorDrawTrianglesItemTest, ShortListsReadZeroAndKeepOneEntryPerVertex) {
    auto item = batchOf(true);
    // Five coordinates: the third vertex is (10, 0); one uv pair and one colour for three vertices.
    item->addTriangles(std::vector<double>{10, 10, 20, 10, 10}, kIndices, std::vector<double>{0.5, 0.5},
                       std::vector<int32_t>{3}, nullptr, view(0, 0, 100, 100));
    EXPECT_EQ(item->vertices, (std::vector<double>{10, 10, 20, 10, 10, 0}));
    // Missing pairs are filled with zeros up to two numbers per vertex, so the next mesh's
    // coordinates still line up with its vertices.
    EXPECT_EQ(item->uvtData, (std::vector<double>{0.5, 0.5, 0, 0, 0, 0}));
    EXPECT_EQ(item->colors, (std::vector<int32_t>{3, 0, 0}));
    // Extra uv pairs beyond the vertices are not taken either.
    item->addTriangles(kTriangle, kIndices, std::vector<double>{1, 1, 1, 1, 1, 1, 9, 9}, std::vector<int32_t>{1, 1, 1},
                       nullptr, view(0, 0, 100, 100));
    // Six from before plus three pairs; the fourth pair, (9, 9), is left out.
    EXPECT_EQ(item->uvtData.size(), 12u);
    EXPECT_EQ(item->vertices.size(), 12u);
}

TEST_F(VorDrawTrianglesItemTest, WeakPositionAndViewGoBackToTheirPools) {
    auto item = batchOf(false);
    auto position = VorPoint::weak(0, 0);
    auto bounds = VorRect::weak(0, 0, 100, 100);
    // Measured once both objects are out of their pools, so a growth of one is exactly their
    // return.
    int points = VorPoint::_pool().length();
    int rects = VorRect::_pool().length();
    item->addTriangles(kTriangle, kIndices, kUvs, {}, position, bounds);
    EXPECT_EQ(VorPoint::_pool().length(), points + 1);
    EXPECT_EQ(VorRect::_pool().length(), rects + 1);
}

TEST_F(VorDrawTrianglesItemTest, AddQuadMakesTwoTrianglesOfTheFrame) {
    auto item = batchOf(true);
    // Put in first so the quad has to start at an offset: 6 coordinates, 3 indices and 3 colours
    // precede it.
    item->addTriangles(kTriangle, kIndices, kUvs, std::vector<int32_t>{0, 0, 0}, nullptr, view(0, 0, 100, 100));
    auto frame = frameOf(graphic, 0, 0, 10, 20);
    ColorTransform tint(1, 0.5, 0, 1);
    item->addQuad(frame, VorMatrix(), &tint);
    EXPECT_EQ(std::vector<double>(item->vertices.begin() + 6, item->vertices.end()),
              (std::vector<double>{0, 0, 10, 0, 10, 20, 0, 20}));
    // Corners run top left, top right, bottom right, bottom left as 3 to 6, and the two triangles
    // share the diagonal from 3 to 5.
    EXPECT_EQ(std::vector<int32_t>(item->indices.begin() + 3, item->indices.end()),
              (std::vector<int32_t>{3, 4, 5, 5, 6, 3}));
    EXPECT_EQ(std::vector<double>(item->uvtData.begin() + 6, item->uvtData.end()),
              (std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1}));
    // Alpha sits in the top byte, then red, green, blue. The green multiplier gives 0.5 * 255 =
    // 127.5, rounded up to 0x80.
    const auto orange = static_cast<int32_t>(0xFFFF8000u);
    EXPECT_EQ(std::vector<int32_t>(item->colors.begin() + 3, item->colors.end()),
              (std::vector<int32_t>(4, orange)));
    EXPECT_EQ(item->verticesPosition, 14);
    EXPECT_EQ(item->indicesPosition, 9);
    EXPECT_EQ(item->colorsPosition, 7);

    // Through a matrix: scale 2 and a shift, no view test.
    auto plain = batchOf(false);
    // The far corner (10, 20) lands at 10 * 2 - 100 = -80 and 20 * 2 + 5 = 45. The whole quad lies
    // at negative x and is still kept.
    plain->addQuad(frame, VorMatrix(2, 0, 0, 2, -100, 5), nullptr);
    EXPECT_EQ(plain->vertices, (std::vector<double>{-100, 5, -80, 5, -80, 45, -100, 45}));
    EXPECT_TRUE(plain->colors.empty());
    // A frame without a region adds nothing.
    plain->addQuad(make<voruda::graphics::frames::VorFrame>(graphic), VorMatrix(), nullptr);
    EXPECT_EQ(plain->vertices.size(), 8u);
}

TEST_F(VorDrawTrianglesItemTest, ColourChannelsRoundAndClamp) {
    auto item = batchOf(true);
    auto frame = frameOf(graphic, 0, 0, 1, 1);
    // Red 2 clamps to 255, green -1 clamps to 0, blue 0.001 * 255 = 0.255 rounds to 0, and alpha
    // 0.5 becomes 0x80.
    ColorTransform odd(2, -1, 0.001, 0.5);
    item->addQuad(frame, VorMatrix(), &odd);
    item->addQuad(frame, VorMatrix(), nullptr);
    EXPECT_EQ(static_cast<uint32_t>(item->colors[0]), 0x80FF0000u);
    // Entry 4 is the first corner of the second quad; without a transform a coloured batch stores
    // opaque white.
    EXPECT_EQ(static_cast<uint32_t>(item->colors[4]), 0xFFFFFFFFu);
}

TEST_F(VorDrawTrianglesItemTest, InflateBounds) {
    struct Case {
        double x, y, w, h, px, py;
        double ex, ey, ew, eh;
    };
    // Each row holds the rectangle, the point, then the expected rectangle. In the last, x = 12
    // stretches the width to 12, while y = -2 moves the top up and makes the height 10 + 2 = 12.
    const Case cases[] = {
        {0, 0, 0, 0, -5, 3, -5, 0, 5, 3},
        {0, 0, 10, 10, 5, 5, 0, 0, 10, 10},
        {0, 0, 10, 10, 12, -2, 0, -2, 12, 12},
    };
    for (const Case& c : cases) {
        auto r = VorRect::get(c.x, c.y, c.w, c.h);
        // The rectangle is changed in place and the same object returned, so the next check reads
        // the result from r.
        EXPECT_EQ(VorDrawTrianglesItem::inflateBounds(r, c.px, c.py), r);
        EXPECT_EQ(r->toString(), VorRect::get(c.ex, c.ey, c.ew, c.eh)->toString());
    }
}

TEST_F(VorDrawTrianglesItemTest, RenderIsOneBitmapFilledTriangleCall) {
    auto item = batchOf(true);
    item->blending = 0x10000;
    // A signed -1 has all bits set, which is the 0xFFFFFFFF expected from the canvas.
    item->addTriangles(kTriangle, kIndices, kUvs, std::vector<int32_t>{-1, -1, -1}, nullptr, view(0, 0, 100, 100));
    item->render(*canvas, true);
    auto triangles = segmentsOf(*canvas, GraphicsSegment::Kind::Triangles);
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_EQ(triangles[0]->vertices, kTriangle);
    EXPECT_EQ(triangles[0]->indices, kIndices);
    EXPECT_EQ(triangles[0]->uvs, kUvs);
    EXPECT_EQ(triangles[0]->colors, std::vector<uint32_t>(3, 0xFFFFFFFFu));
    EXPECT_EQ(triangles[0]->blend, platform::display::BlendMode::ADD);
    // A static counter, so this figure relies on it being zero when the test begins.
    EXPECT_EQ(VorTilesheet::_DRAWCALLS, 1);

    // An uncoloured batch passes no colours.
    auto plain = batchOf(false);
    plain->addTriangles(kTriangle, kIndices, kUvs, {}, nullptr, view(0, 0, 100, 100));
    // A separate canvas keeps the first batch's segment out of the count.
    auto g = make<Graphics>();
    plain->render(*g, false);
    auto drawn = segmentsOf(*g, GraphicsSegment::Kind::Triangles);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0]->colors.empty());
}

TEST_F(VorDrawTrianglesItemTest, NoCallWithoutAWholeTriangle) {
    auto item = batchOf(false);
    item->render(*canvas, false);
    // Vertices without indices form no triangle, so this render must stay as silent as the one on
    // the empty batch.
    item->addTriangles(kTriangle, {}, kUvs, {}, nullptr, view(0, 0, 100, 100));
    item->render(*canvas, false);
    EXPECT_TRUE(segmentsOf(*canvas, GraphicsSegment::Kind::Triangles).empty());
    EXPECT_EQ(VorTilesheet::_DRAWCALLS, 0);
}

TEST_F(VorDrawTrianglesItemTest, ResetEmptiesTheLists) {
    auto item = batchOf(true);
    // Fills all four lists first, so that finding them empty afterwards proves something.
    item->addQuad(frameOf(graphic, 0, 0, 2, 2), VorMatrix(), nullptr);
    item->reset();
    EXPECT_EQ(item->type, VorDrawItemType::TRIANGLES);
    // The colour setting and the type outlive a reset, while the graphic is let go.
    EXPECT_TRUE(item->colored);
    EXPECT_EQ(item->graphics, nullptr);
    EXPECT_TRUE(item->vertices.empty() && item->indices.empty() && item->uvtData.empty() && item->colors.empty());
    EXPECT_EQ(item->verticesPosition + item->indicesPosition + item->colorsPosition, 0);
}

}  // namespace
