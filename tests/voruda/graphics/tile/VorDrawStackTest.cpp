/*
 * Checks how draw requests are gathered into batches and how those batches are drawn. A request
 * joins the current batch if that is of the same kind and has the same state; otherwise a new one
 * goes on the end of the drawing list and on the front of the chain for its kind. Rendering costs
 * one draw call per batch, and clearing hands the batches to static free lists that other stacks
 * take from. The random sweep compares the stack with a simple model of that choice, and further
 * tests cover culling, rendered pixels and release of memory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/geom/ColorTransform.h"
#include "platform/render/CpuRenderer.h"
#include "tests/support/DrawBatchFixture.h"
#include "tests/support/PixelAssert.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/graphics/tile/VorDrawTrianglesItem.h"

using namespace platform::display;
using namespace voruda::graphics::tile;
using platform::geom::ColorTransform;
using runtime::make;
using runtime::Ref;
using voruda::math::VorMatrix;
using voruda::graphics::VorGraphic;
using voruda::graphics::frames::VorFrame;

namespace {

class VorDrawStackTest : public testsupport::DrawBatchFixture {
protected:
    // The items of the stack in drawing order.
    std::vector<VorDrawBaseItem*> items() const {
        std::vector<VorDrawBaseItem*> out;
        // The pointers are borrowed: the stack owns the batches, so a list taken here is good only
        // until the stack is cleared or dropped.
        for (VorDrawBaseItem* i = stack._headOfDrawStack.get(); i; i = i->next.get()) out.push_back(i);
        return out;
    }

    Ref<VorGraphic> a = graphicOf(8, 8);
    Ref<VorGraphic> b = graphicOf(8, 8);
    Ref<VorFrame> frameA = frameOf(a, 0, 0, 4, 4);
    Ref<VorFrame> frameB = frameOf(b, 0, 0, 4, 4);
    VorDrawStack stack;

    void TearDown() override {
        // The free lists are static and outlive the stack, so the batches are given back before
        // the base class tears down.
        stack.clearDrawStack();
        DrawBatchFixture::TearDown();
    }
};

TEST_F(VorDrawStackTest, EqualStateSharesOneBatchAndOneCall) {
    const ColorTransform tint(0.5, 1, 1, 1);
    const ColorTransform offset(1, 1, 1, 1, 0, 0, 0, 10);
    const ColorTransform fade(1, 1, 1, 0.5);
    auto shader = make<Graphics>();
    struct Request {
        Ref<VorFrame> frame;
        const ColorTransform* transform = nullptr;
        std::optional<BlendMode> blend;
        bool smooth = false;
        Ref<runtime::Object> shader;
    };
    struct Case {
        const char* name;
        Request second;
        size_t batches;
    };
    // The first quad is drawn plain, and the expected count says whether the second may join it.
    // Alpha lies outside the colour flag, so fade still joins, and LAYER maps to the same blend
    // number as no mode at all.
    const Case cases[] = {
        {"same state", {frameA, nullptr, std::nullopt, false, nullptr}, 1},
        {"other graphic", {frameB, nullptr, std::nullopt, false, nullptr}, 2},
        {"tinted", {frameA, &tint, std::nullopt, false, nullptr}, 2},
        {"colour offset", {frameA, &offset, std::nullopt, false, nullptr}, 2},
        {"alpha only is not coloured", {frameA, &fade, std::nullopt, false, nullptr}, 1},
        {"additive", {frameA, nullptr, BlendMode::ADD, false, nullptr}, 2},
        {"a mode drawn as normal", {frameA, nullptr, BlendMode::LAYER, false, nullptr}, 1},
        {"smoothed", {frameA, nullptr, std::nullopt, true, nullptr}, 2},
        {"a shader", {frameA, nullptr, std::nullopt, false, shader}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VorTilesheet::_DRAWCALLS = 0;
        stack.drawPixels(frameA, VorMatrix());
        const Request& r = c.second;
        stack.drawPixels(r.frame, VorMatrix(), r.transform, r.blend, r.smooth, r.shader);
        EXPECT_EQ(items().size(), c.batches);
        auto canvas = make<Graphics>();
        stack.render(*canvas, false);
        EXPECT_EQ(segmentsOf(*canvas, GraphicsSegment::Kind::Tiles).size(), c.batches);
        EXPECT_EQ(VorTilesheet::_DRAWCALLS, static_cast<int32_t>(c.batches));
        stack.clearDrawStack();
    }
}

TEST_F(VorDrawStackTest, OnlyTheCurrentBatchIsReused) {
    stack.drawPixels(frameA, VorMatrix());
    stack.drawPixels(frameB, VorMatrix());
    // The third quad matches the first batch but must not go back into it, since it would then be
    // drawn under the quad of b. A new batch keeps the requested order.
    stack.drawPixels(frameA, VorMatrix());
    auto order = items();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->graphics, a);
    EXPECT_EQ(order[1]->graphics, b);
    EXPECT_EQ(order[2]->graphics, a);
    EXPECT_EQ(stack._currentDrawItem.get(), order[2]);
    // The chain of quad batches runs newest first.
    EXPECT_EQ(stack._headTiles.get(), order[2]);
    EXPECT_EQ(stack._headTiles->nextTyped.get(), order[1]);
    EXPECT_EQ(stack._headTiles->nextTyped->nextTyped.get(), order[0]);
}

TEST_F(VorDrawStackTest, KindsInterleaveAndTrianglesCompareTheirOwnState) {
    auto quads = stack.startQuadBatch(a, false);
    auto mesh = stack.startTrianglesBatch(a);
    EXPECT_EQ(stack.startTrianglesBatch(a), mesh);
    EXPECT_NE(stack.startTrianglesBatch(a, true), mesh);
    // A triangle batch now stands in between, so the earlier quad batch is no longer the current
    // one and another is started.
    auto after = stack.startQuadBatch(a, false);
    EXPECT_NE(after, quads);
    // This adds the fifth item. It heads the triangle chain, with the batch started with true
    // behind it and mesh third, as the last check shows.
    EXPECT_NE(stack.getNewDrawTrianglesItem(a), stack._headTriangles->nextTyped);
    EXPECT_EQ(items().size(), 5u);
    EXPECT_EQ(stack._headTriangles->nextTyped->nextTyped, mesh);
}

TEST_F(VorDrawStackTest, ClearedBatchesComeBackFirstStartedFirst) {
    auto first = stack.startQuadBatch(a, false);
    auto second = stack.startQuadBatch(b, false);
    auto mesh = stack.startTrianglesBatch(a);
    first->addQuad(frameA, VorMatrix(), nullptr);
    stack.clearDrawStack();
    EXPECT_EQ(stack._headOfDrawStack, nullptr);
    EXPECT_EQ(stack._currentDrawItem, nullptr);
    // The quad chain runs newest first, and moving its batches one by one onto the front of the
    // free list turns it round, so the batch started first is handed out first.
    EXPECT_EQ(VorDrawStack::_storageTilesHead, first);
    // A parked batch must hold no quads and no graphic; otherwise its next user would draw old
    // records, and the graphic would be kept alive.
    EXPECT_EQ(first->position, 0);
    EXPECT_EQ(first->graphics, nullptr);

    VorDrawStack other;  // the free lists are shared by every camera
    EXPECT_EQ(other.startQuadBatch(b, true), first);
    EXPECT_EQ(other.startQuadBatch(a, true), second);
    EXPECT_EQ(other.startTrianglesBatch(a), mesh);
    EXPECT_NE(other.startQuadBatch(b, false), first);
    EXPECT_EQ(VorDrawStack::_storageTilesHead, nullptr);
    other.clearDrawStack();
    other.clearDrawStack();  // nothing left: no change
    // Exactly three quad batches are parked. Clearing twice must not park one again, which would
    // make the list loop.
    EXPECT_EQ(VorDrawStack::_storageTilesHead->nextTyped->nextTyped->nextTyped, nullptr);
}

// The batch a quad goes into (the stack's kept key for the batch in progress, drawPixels) held
// to the plain choice computed afresh: a quad joins the last batch of the frame when that is a
// quad batch of the same graphic, colour flags (compared as the plain comparisons give them),
// blend flag, smoothing and shader, else it starts one. Seeded random frames of quads of three
// graphics (one graphic let go of while its frame lives), colour transforms on the flags'
// edges (NaN, negative zero, alpha alone), every blend mode, two shaders, interleaved with
// triangle batches, batches started by hand and frames cleared; every batch's state and records
// are compared with the plain list's.
TEST_F(VorDrawStackTest, TheBatchAQuadGoesIntoIsThePlainChoiceOverRandomFrames) {
    // One entry of the plain model. Its raw pointers are compared, not followed. The stack's
    // batches keep their graphics alive, and both lists are emptied together, so the address of a
    // freed graphic does not linger here.
    struct Batch {
        const VorGraphic* graphic;
        bool triangles, colored, offsets, smooth;
        int32_t blending;
        const runtime::Object* shader;
        int32_t records;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN equals nothing, so it sets a flag; negative zero equals zero, so it does not. The second
    // entry changes alpha alone and sets neither flag, and the last sets both.
    const std::vector<ColorTransform> transforms = {
        ColorTransform(),
        ColorTransform(1, 1, 1, 0.5),
        ColorTransform(0.5, 1, 1, 1),
        ColorTransform(1, 1, nan, 1),
        ColorTransform(1, 1, 1, 1, -0.0, 0, -0.0, 0),
        ColorTransform(1, 1, 1, 1, 0, 0, 0, 10),
        ColorTransform(1, 1, 1, 1, nan, 0, 0, 0),
        ColorTransform(1, 0.25, 1, 0.75, 0, 3, 0, 0),
    };
    const std::vector<std::optional<BlendMode>> blends = {std::nullopt, BlendMode::NORMAL, BlendMode::ADD,
                                                         BlendMode::MULTIPLY, BlendMode::SCREEN,
                                                         BlendMode::SUBTRACT, BlendMode::LAYER};
    const std::vector<Ref<runtime::Object>> shaders = {nullptr, make<Graphics>(), make<Graphics>()};
    const std::vector<double> mesh{0, 0, 4, 0, 0, 4};
    const std::vector<int32_t> meshIndices{0, 1, 2};
    // Large enough to hold the whole mesh, so no triangle request is dropped by culling and the
    // model need not allow for it.
    const auto view = voruda::math::VorRect::get(0, 0, 100, 100);
    int64_t quads = 0, reused = 0;
    // Fixed seeds make a failing run repeatable, and the traces name the seed and step. The
    // standard leaves the distribution's algorithm open, so the sequences can differ between
    // standard libraries.
    for (uint64_t seed : {3u, 103u, 20261225u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 random(seed);
        auto below = [&](int n) { return std::size_t(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        // The frame made from c does not keep it alive, so the graphic can disappear while the
        // frame is still requested.
        Ref<VorGraphic> c = graphicOf(8, 8);
        std::vector<Ref<VorFrame>> frames = {frameA, frameB, frameOf(c, 0, 0, 4, 4)};
        std::vector<Batch> plain;
        // Index 8 is one past the eight transforms and stands for passing none.
        std::size_t frameAt = 0, transformAt = 8, blendAt = 0, shaderAt = 0;
        bool smooth = false;
        for (int step = 0; step < 1000; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // Of the 40 outcomes, 0 to 3 are special steps and the other 36 draw a quad. Once c is
            // gone, outcome 3 draws a quad too.
            const std::size_t what = below(40);
            if (what == 0) {
                stack.clearDrawStack();
                plain.clear();
            } else if (what == 1) {
                stack.drawTriangles(a, mesh, meshIndices, {}, {}, nullptr, std::nullopt, false, view);
                if (plain.empty() || !plain.back().triangles || plain.back().graphic != a.get())
                    plain.push_back({a.get(), true, false, false, false, 0, nullptr, 0});
            } else if (what == 2) {
                // A batch started by hand, as other drawers do, with or without a shader.
                const Ref<runtime::Object>& shader = shaders[below(3)];
                auto item = stack.startQuadBatch(b, false, false, std::nullopt, false, shader);
                const Batch want{b.get(), false, false, false, false, 0, shader.get(), 0};
                // The fallback to want avoids calling back() on an empty vector. last is not read
                // after push_back, which may move the storage it refers to.
                const Batch& last = plain.empty() ? want : plain.back();
                if (plain.empty() || last.triangles || last.graphic != want.graphic || last.colored ||
                    last.offsets || last.smooth || last.blending != 0 || last.shader != want.shader)
                    plain.push_back(want);
                EXPECT_EQ(stack._currentDrawItem, item);
            } else if (what == 3 && c) {
                // The graphic let go of while its frame is still drawn: once the batches holding it
                // are cleared, the frame adds nothing.
                c = nullptr;
            } else {
                // The request keeps its state but for one part at times, as a scene's sprites do.
                switch (below(12)) {
                    // Outcomes 5 to 11 change nothing, so seven draws in twelve repeat the
                    // previous state. Without such runs far fewer quads would join a batch.
                    case 0: frameAt = below(3); break;
                    case 1: transformAt = below(9); break;
                    case 2: blendAt = below(7); break;
                    case 3: smooth = below(3) == 0; break;
                    case 4: shaderAt = below(3) == 0 ? 1 + below(2) : 0; break;
                    default: break;
                }
                const Ref<VorFrame>& frame = frames[frameAt];
                const ColorTransform* transform = transformAt == 8 ? nullptr : &transforms[transformAt];
                const std::optional<BlendMode> blend = blends[blendAt];
                const Ref<runtime::Object>& shader = shaders[shaderAt];
                // The x offset varies but is no part of the state: where a quad lies must not
                // affect which batch it joins.
                stack.drawPixels(frame, VorMatrix(1, 0, 0, 1, double(below(50)), 0), transform, blend, smooth,
                                 shader);
                Ref<VorGraphic> graphic = frame->get_parent();
                // This also skips the comparison for this step. A batch wrongly added for the
                // orphaned frame shows up at the next step that reaches the comparison.
                if (!graphic) continue;
                ++quads;
                // The plain comparisons: a red, green or blue multiplier other than 1, an offset
                // other than 0.
                const bool colored = transform && (!(transform->redMultiplier == 1) ||
                                                   !(transform->greenMultiplier == 1) ||
                                                   !(transform->blueMultiplier == 1));
                const bool offsets = transform && (!(transform->redOffset == 0) || !(transform->greenOffset == 0) ||
                                                   !(transform->blueOffset == 0) || !(transform->alphaOffset == 0));
                const Batch want{graphic.get(), false, colored, offsets, smooth,
                                 VorDrawBaseItem::blendToInt(blend), shader.get(), 1};
                Batch* last = plain.empty() ? nullptr : &plain.back();
                if (last && !last->triangles && last->graphic == want.graphic && last->colored == colored &&
                    last->offsets == offsets && last->smooth == smooth && last->blending == want.blending &&
                    last->shader == want.shader) {
                    ++last->records;
                    ++reused;
                } else {
                    plain.push_back(want);
                }
            }
            const auto drawn = items();
            ASSERT_EQ(drawn.size(), plain.size());
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                SCOPED_TRACE("batch " + std::to_string(i));
                const VorDrawBaseItem& item = *drawn[i];
                const Batch& want = plain[i];
                // The static_cast below relies on this check, because it makes no run-time test of
                // its own.
                ASSERT_EQ(item.type, want.triangles ? VorDrawItemType::TRIANGLES : VorDrawItemType::TILES);
                EXPECT_EQ(item.graphics.get(), want.graphic);
                if (want.triangles) continue;
                const auto& tiles = static_cast<const VorDrawTilesItem&>(item);
                EXPECT_EQ(tiles.colored, want.colored);
                EXPECT_EQ(tiles.hasColorOffsets, want.offsets);
                EXPECT_EQ(tiles.antialiasing, want.smooth);
                EXPECT_EQ(tiles.blending, want.blending);
                EXPECT_EQ(tiles.shader.get(), want.shader);
                EXPECT_EQ(tiles.get_numTiles(), want.records);
            }
        }
        // The next seed begins with an empty plain list, so the stack must be empty as well.
        stack.clearDrawStack();
    }
    // The sweep reaches both ways: quads that join the batch in progress and quads that start one.
    EXPECT_GT(reused, 1000);
    EXPECT_GT(quads - reused, 400);
}

TEST_F(VorDrawStackTest, TrianglesAreCulledAgainstTheGivenView) {
    const std::vector<double> vertices{10, 10, 20, 10, 10, 20};
    const std::vector<int32_t> indices{0, 1, 2};
    const std::vector<double> uvs{0, 0, 1, 0, 0, 1};
    auto view = voruda::math::VorRect::get(0, 0, 100, 100);
    stack.drawTriangles(a, vertices, indices, uvs, {}, nullptr, std::nullopt, false, view);
    // The view now starts at 30, 30, beyond the triangle's extent of 10 to 20, so the second
    // request adds no triangle and the first batch's count stays at 1.
    view->set(30, 30, 100, 100);
    stack.drawTriangles(a, vertices, indices, uvs, {}, nullptr, std::nullopt, false, view);
    stack.drawTriangles(a, vertices, indices, uvs, std::vector<int32_t>{-1, -1, -1}, nullptr, std::nullopt, false,
                        voruda::math::VorRect::get(0, 0, 100, 100));
    ASSERT_EQ(items().size(), 2u);  // colours start a coloured batch
    EXPECT_EQ(stack._headTriangles->nextTyped->get_numTriangles(), 1);
    EXPECT_TRUE(stack._headTriangles->colored);
}

// A 4 × 4 bitmap, red on the left half and white on the right, drawn into a 10 × 10 black stage.
TEST_F(VorDrawStackTest, BatchesRenderThroughTheCpuRenderer) {
    auto bitmap = make<BitmapData>(4, 4, true, 0xFFFFFFFFu);
    bitmap->fillRect(platform::geom::Rectangle(0, 0, 2, 4), 0xFFFF0000u);
    auto graphic = make<VorGraphic>(std::string("halves"), bitmap);
    auto red = frameOf(graphic, 0, 0, 2, 4);
    auto white = frameOf(graphic, 2, 0, 2, 4);

    stack.drawPixels(red, VorMatrix());
    const ColorTransform green(0, 1, 0, 1);
    // Scaling by 2 and moving by 4 makes the 2 × 4 frame cover x 4 to 7 and y 0 to 7. The tint
    // starts a coloured batch, and the plain quad after it cannot go back to the first, which is
    // why there are four batches.
    stack.drawPixels(white, VorMatrix(2, 0, 0, 2, 4, 0), &green);
    const ColorTransform half(1, 1, 1, 0.5);
    stack.drawPixels(red, VorMatrix(1, 0, 0, 1, 8, 0), &half);
    stack.getNewDrawTrianglesItem(graphic)->addQuad(white, VorMatrix(1, 0, 0, 1, 0, 6), nullptr);
    EXPECT_EQ(items().size(), 4u);  // plain, tinted, plain again, triangles

    auto stage = make<platform::display::Stage>(10, 10, 0x000000);
    auto canvas = make<platform::display::Sprite>();
    stage->addChild(canvas);
    stack.render(*canvas->get_graphics(), false);
    EXPECT_EQ(VorTilesheet::_DRAWCALLS, 4);
    // The start colour differs from the black stage, so the black probes also prove that the stage
    // background was painted.
    auto frame = make<BitmapData>(10, 10, false, 0xFF123456u);
    platform::render::CpuRenderer renderer(*frame);
    stage->renderTo(renderer);

    struct Probe {
        int x, y;
        uint32_t argb;
    };
    // Probes lie inside a quad or just past its edge: 1, 3 is the red quad's last pixel and 2, 1
    // is beside it. Half of 255 over black is 127.5, so the comparison leaves room for rounding
    // either way.
    const Probe probes[] = {
        {1, 1, 0xFFFF0000u}, {1, 3, 0xFFFF0000u}, {2, 1, 0xFF000000u},  // the red quad
        {4, 0, 0xFF00FF00u}, {7, 7, 0xFF00FF00u}, {8, 8, 0xFF000000u},  // the tinted white quad, scaled 2
        {9, 2, 0xFF800000u},                                            // red at half alpha
        {0, 6, 0xFFFFFFFFu}, {1, 9, 0xFFFFFFFFu}, {2, 7, 0xFF000000u},  // the triangle quad
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(testsupport::pixelNear(frame->getPixel32(p.x, p.y), p.argb, 1)) << p.x << ", " << p.y;
}

}  // namespace

TEST_F(VorDrawStackTest, DroppedStackReleasesItsBatches) {
    std::weak_ptr<VorDrawBaseItem> first, second;
    {
        // Two graphics give two batches linked both ways: next leads from the first to the second,
        // and nextTyped leads back. If both links own their target, dropping the stack frees
        // neither batch unless its destructor undoes a link. The stack is not cleared here, so the
        // batches must be freed and not parked on the free list.
        VorDrawStack dropped;
        dropped.drawPixels(frameA, VorMatrix());
        dropped.drawPixels(frameB, VorMatrix());
        first = dropped._headOfDrawStack;
        second = dropped._currentDrawItem;
        ASSERT_NE(first.lock(), second.lock());
    }
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
}
