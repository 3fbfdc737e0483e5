#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/math/VorMatrix.h"

namespace platform::display {
class Graphics;
}

namespace voruda::math {
class VorPoint;
class VorRect;
}  // namespace voruda::math

namespace voruda::graphics {
class VorGraphic;
namespace frames {
class VorFrame;
}
}  // namespace voruda::graphics

namespace voruda::graphics::tile {

class VorDrawBaseItem;
class VorDrawTilesItem;
class VorDrawTrianglesItem;

// One camera's batches of a frame, in drawing order, with the free lists of batches shared by
// every camera. Only the current (last) batch is ever reused: graphics A, B, A make three
// batches. Items are never freed; they move between the stacks and the free lists, which hand
// them out last in, first out.
//
// The stack holds two chains: every batch through `next` from the head in drawing order, and
// the batches of each kind through `nextTyped`, newest first. A free list is chained through
// `nextTyped` as well.
class VorDrawStack {
public:
    using Blend = std::optional<platform::display::BlendMode>;

    VorDrawStack() = default;
    VorDrawStack(const VorDrawStack&) = delete;
    VorDrawStack& operator=(const VorDrawStack&) = delete;
    // The two chains of a stack point at each other (an older batch's `next` reaches a newer
    // batch whose `nextTyped` reaches back), so a stack dropped without clearDrawStack() unlinks
    // its batches here.
    ~VorDrawStack();

    static runtime::Ref<VorDrawTilesItem> _storageTilesHead;
    static runtime::Ref<VorDrawTrianglesItem> _storageTrianglesHead;
    // Empties both free lists (for test fixtures).
    static void resetStorage();

    // The current batch when it is a quad batch with the same graphic and shader (the same
    // objects; two absent shaders match) and equal colour flags, blend flag and smoothing;
    // otherwise a new one appended to the stack.
    runtime::Ref<VorDrawTilesItem> startQuadBatch(const runtime::Ref<VorGraphic>& graphic, bool colored,
                                                  bool hasColorOffsets = false, Blend blend = std::nullopt,
                                                  bool smooth = false,
                                                  const runtime::Ref<runtime::Object>& shader = nullptr);
    // The same for triangles, which compare neither shader nor colour offsets.
    runtime::Ref<VorDrawTrianglesItem> startTrianglesBatch(const runtime::Ref<VorGraphic>& graphic,
                                                           bool smoothing = false, bool colored = false,
                                                           Blend blend = std::nullopt);
    // Always a new triangle batch appended to the stack.
    runtime::Ref<VorDrawTrianglesItem> getNewDrawTrianglesItem(const runtime::Ref<VorGraphic>& graphic,
                                                               bool smooth = false, bool colored = false,
                                                               Blend blend = std::nullopt);

    // One quad of the frame through the matrix, into a batch of the frame's graphic. The quad is
    // coloured when a red, green or blue multiplier differs from 1 (alpha alone does not
    // count). A frame without a graphic adds nothing.
    void drawPixels(const runtime::Ref<frames::VorFrame>& frame, const math::VorMatrix& matrix,
                    const platform::geom::ColorTransform* transform = nullptr, Blend blend = std::nullopt,
                    bool smoothing = false, const runtime::Ref<runtime::Object>& shader = nullptr);
    // One mesh, coloured when colours are given, culled against view (the camera's
    // (0, 0, width, height)).
    void drawTriangles(const runtime::Ref<VorGraphic>& graphic, std::span<const double> vertices,
                       std::span<const int32_t> indices, std::span<const double> uvtData,
                       std::span<const int32_t> colors, const runtime::Ref<math::VorPoint>& position,
                       Blend blend, bool smoothing, const runtime::Ref<math::VorRect>& view);

    // Every batch reset and returned to its free list, newest first, so the batch started
    // first this frame is the first one handed out next frame.
    void clearDrawStack();
    // Each batch of the stack in order, one platform call per non-empty batch.
    void render(platform::display::Graphics& canvas, bool antialiasing) const;

    runtime::Ref<VorDrawBaseItem> _currentDrawItem;
    runtime::Ref<VorDrawBaseItem> _headOfDrawStack;
    runtime::Ref<VorDrawTilesItem> _headTiles;
    runtime::Ref<VorDrawTrianglesItem> _headTriangles;

    // The state a quad batch is chosen by, less its graphic, as one word: the blend flag, the
    // smoothing, the two colour flags and whether there is a shader.
    static uint64_t quadKey(bool colored, bool hasColorOffsets, int32_t blending, bool smoothing,
                            bool shader) {
        return (uint64_t(uint32_t(blending)) << 8) | uint64_t(colored) | (uint64_t(hasColorOffsets) << 1) |
               (uint64_t(smoothing) << 2) | (uint64_t(shader) << 3);
    }
    // Whether the batch in progress is the quad batch this stack last set up, with the state
    // of `key` and no shader (a batch with a shader is always compared field by field). The
    // fields the stack set on it are the ones startQuadBatch compares; the caller compares the
    // graphic.
    bool keyedFor(uint64_t key) const { return key == _keyedState && _currentDrawItem.get() == _keyedBatch; }

private:
    // A key no request has (quadKey's bits above 40 are zero).
    static constexpr uint64_t kNoKey = ~uint64_t(0);
    // The quad batch the stack last set up, and its state as quadKey packs it; kNoKey when it
    // had a shader.
    const VorDrawBaseItem* _keyedBatch = nullptr;
    uint64_t _keyedState = kNoKey;

    void link(const runtime::Ref<VorDrawBaseItem>& item);
    // drawPixels' way when the batch in progress does not take the quad.
    void drawPixelsNewBatch(const frames::VorFrame& frame, const math::VorMatrix& matrix,
                            const platform::geom::ColorTransform* transform, bool colored, bool hasColorOffsets,
                            Blend blend, bool smoothing, const runtime::Ref<runtime::Object>& shader);
};

}  // namespace voruda::graphics::tile
