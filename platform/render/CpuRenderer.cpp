/*
 * Renders stage calls into pixels through a stack of levels, each naming a surface, a matrix onto
 * it and a clip in its pixels. Starting a frame leaves one level over the target, clip pushes add
 * levels, and pops remove them, compositing a level's offscreen layer onto the one below. Draws go
 * to the top level: the matrix is mapped to surface pixels, the level's clip goes into the raster
 * state, and CpuRasteriser fills quads or triangles. A draw or clip push that comes before any
 * frame start opens a base level itself, with no background.
 */
#include "platform/render/CpuRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsSegment.h"
#include "platform/render/ClipLayer.h"
#include "platform/render/PixelGeometry.h"
#include "platform/render/SolidRectangles.h"
#include "platform/render/VectorCache.h"
#include "runtime/Num.h"

namespace platform::render {

CpuRenderer::CpuRenderer(display::BitmapData& target) : target_(target) {}

// Levels left from an earlier frame are dropped without being composited. The background fills the
// whole target, even where the clip is smaller.
void CpuRenderer::begin(std::optional<uint32_t> background, const geom::Rectangle* clip) {
    levels_.clear();
    Level base;
    base.surface = &target_;
    base.clip = target_.get_rect();
    // Intersecting with the target's rectangle keeps the base clip within its pixels, and later
    // clips can only narrow it.
    if (clip) base.clip = base.clip.intersection(*clip);
    levels_.push_back(std::move(base));
    if (background) target_.fillRect(target_.get_rect(), *background);
}

// Clips still open are popped from the innermost out, so each layer reaches the surface below it.
// The base level stays.
void CpuRenderer::end() {
    while (levels_.size() > 1) popClip();
}

// The caller's matrix applies first and the level's second, so inside a layer the result lands in
// layer pixels.
geom::Matrix CpuRenderer::toSurface(const geom::Matrix& m) const {
    geom::Matrix out = m;
    out.concat(top().toSurface);
    return out;
}

// The clip is read from the current top level, so a state must be built after any push or pop that
// affects it.
RasterState CpuRenderer::stateFor(const geom::ColorTransform& color, display::BlendMode blend,
                                  bool smooth) const {
    RasterState state;
    state.color = color;
    state.blend = blend;
    state.hasClip = true;
    state.clip = top().clip;
    state.smooth = smooth;
    return state;
}

void CpuRenderer::pushClip(const geom::Rectangle& rect, const geom::Matrix& matrix) {
    if (levels_.empty()) begin(std::nullopt, nullptr);
    geom::Matrix m = toSurface(matrix);
    // The copy inherits surface, matrix and clip. Its layer reference is cleared because the level
    // that made the layer, lower in the stack, already owns it and outlives this one.
    Level next = top();
    next.layer = nullptr;
    next.isLayer = false;
    if (PixelGeometry::axisAligned(m)) {
        next.clip = top().clip.intersection(PixelGeometry::boundsOf(rect, m));
        levels_.push_back(std::move(next));
        return;
    }
    // A turned or skewed clip draws into a layer in the clip's own coordinates.
    const auto plan = ClipLayer::plan(rect, matrix, m, kMaxLayerSide);
    if (!plan) {
        // Without a plan the level gets an empty clip, so draws inside it return early. It is
        // still pushed, so that the matching popClip removes this level and not its parent.
        next.clip = {};
        levels_.push_back(std::move(next));
        return;
    }
    // The layer starts fully transparent, so pixels nothing draws on leave the surface below
    // unchanged when it is composited.
    auto layer = runtime::make<display::BitmapData>(plan->width, plan->height, true, 0x00000000u);
    next.layer = layer;
    next.surface = layer.get();
    next.isLayer = true;
    next.toSurface = plan->toLayer;
    next.back = plan->back;
    next.clip = plan->clip;
    levels_.push_back(std::move(next));
}

void CpuRenderer::popClip() {
    if (levels_.size() <= 1) return;
    // The level is moved out before drawing: top() then names the surface below, while `done`
    // keeps the layer alive until the quad is drawn.
    Level done = std::move(levels_.back());
    levels_.pop_back();
    if (!done.isLayer) return;
    // Colour and blend were already applied to the draws inside the layer, so it goes back with a
    // neutral transform and normal blending.
    CpuRasteriser::drawQuad(*top().surface, *done.layer, done.layer->get_rect(), done.back,
                            stateFor(geom::ColorTransform(), display::BlendMode::NORMAL, true));
}

void CpuRenderer::drawBitmap(const display::BitmapData& bitmap, const geom::Rectangle& sourceRect,
                             const geom::Matrix& matrix, const geom::ColorTransform& color,
                             display::BlendMode blend, bool smooth) {
    if (levels_.empty()) begin(std::nullopt, nullptr);
    if (top().clip.isEmpty()) return;
    CpuRasteriser::drawQuad(*top().surface, bitmap, sourceRect, toSurface(matrix),
                            stateFor(color, blend, smooth));
}

// Transforms the indexed vertices to surface pixels and draws them as one batch, or one triangle
// at a time when the segment has vertex colours. Gradient fills draw nothing.
void CpuRenderer::drawTriangles(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                                const geom::ColorTransform& color, display::BlendMode blend) {
    if (levels_.empty()) begin(std::nullopt, nullptr);
    if (top().clip.isEmpty()) return;
    const auto& fill = segment.triangleFill;
    const bool textured = fill.kind == display::GraphicsFill::Kind::Bitmap && fill.bitmap;
    if (fill.kind == display::GraphicsFill::Kind::Gradient) return;
    geom::Matrix m = toSurface(matrix);
    // Texture coordinates are in bitmap pixels. The inverted fill matrix takes a vertex's
    // untransformed position there when it has no uv.
    geom::Matrix fillInverse = fill.matrix;
    fillInverse.invert();
    const double bw = textured ? fill.bitmap->get_width() : 0;
    const double bh = textured ? fill.bitmap->get_height() : 0;

    auto vertexAt = [&](std::size_t i) {
        double x = segment.vertices[2 * i];
        double y = segment.vertices[2 * i + 1];
        geom::Point p = m.transformPoint({x, y});
        RasterVertex v{p.x, p.y, 0, 0};
        if (textured) {
            // Uvs are fractions of the bitmap: u = 0.5 on a 64 pixel wide one gives 32. The test
            // is per vertex, so a short uv list falls back to the fill matrix only for the
            // vertices it misses.
            if (2 * i + 1 < segment.uvs.size()) {
                v.u = segment.uvs[2 * i] * bw;
                v.v = segment.uvs[2 * i + 1] * bh;
            } else {
                geom::Point uv = fillInverse.transformPoint({x, y});
                v.u = uv.x;
                v.v = uv.y;
            }
        }
        return v;
    };

    // A segment's own blend mode wins unless it is NORMAL, which leaves the caller's in force.
    display::BlendMode mode = segment.blend != display::BlendMode::NORMAL ? segment.blend : blend;
    RasterState state = stateFor(color, mode, textured && fill.smooth);
    state.repeat = textured && fill.repeat;
    // Alpha is clamped, then rounded to a byte: 0.5 * 255 + 0.5 = 128, so colour 0xFF0000 becomes
    // 0x80FF0000.
    uint32_t solid = (uint32_t(runtime::Num::floorInt(std::clamp(fill.alpha, 0.0, 1.0) * 255 + 0.5)) << 24) |
                     (fill.color & 0xFFFFFF);

    std::vector<RasterVertex>& batch = vertices_;
    batch.clear();
    auto flush = [&](const RasterState& s) {
        if (batch.empty()) return;
        if (textured) CpuRasteriser::drawTriangles(*top().surface, *fill.bitmap, batch, s);
        else CpuRasteriser::fillTriangles(*top().surface, solid, batch, s);
        batch.clear();
    };
    const bool perVertexColor = !segment.colors.empty();
    // One or two indices left over at the end are ignored: with 7 indices, t takes 0 and 3 and the
    // last index is unused.
    for (std::size_t t = 0; t + 2 < segment.indices.size(); t += 3) {
        std::size_t idx[3];
        if (!triangleCorners(segment, t, idx)) continue;
        for (std::size_t i : idx) batch.push_back(vertexAt(i));
        if (perVertexColor) {
            // The rasteriser tints a whole triangle.
            RasterState tinted = state;
            // The corner tint applies before the caller's colour transform.
            geom::ColorTransform tint = cornerTint(segment, idx);
            tint.concat(color);
            tinted.color = tint;
            flush(tinted);
        }
    }
    // Draws the whole batch when there are no vertex colours. Otherwise each triangle was flushed
    // already and the empty batch returns at once.
    flush(state);
}

// Tries to draw the segment as plain solid rectangles, and otherwise has it rasterised to a bitmap
// and draws that.
void CpuRenderer::drawVector(const display::Graphics& graphics, std::size_t segmentIndex,
                             const geom::Matrix& matrix, const geom::ColorTransform& color,
                             display::BlendMode blend) {
    if (levels_.empty()) begin(std::nullopt, nullptr);
    if (top().clip.isEmpty()) return;
    const geom::Matrix m = toSurface(matrix);
    if (SolidRectangles::collect(graphics, segmentIndex, m, color, top().clip, rects_)) {
        const RasterState state = stateFor(color, blend, false);
        for (const SolidRectangles::Rect& r : rects_) {
            // Each rectangle becomes two triangles, six corners stored as twelve x, y numbers
            // already in surface pixels.
            const auto corners = SolidRectangles::triangles(r);
            RasterVertex vertices[6];
            for (std::size_t i = 0; i < 6; ++i)
                vertices[i] = {corners[2 * i], corners[2 * i + 1], 0, 0};
            CpuRasteriser::fillTriangles(*top().surface, r.argb, vertices, state);
        }
        return;
    }
    // The matrix is applied during rasterising, so the bitmap needs only a shift to its place on
    // the surface.
    VectorLayer layer = VectorCache::rasterise(graphics, segmentIndex, m, top().clip);
    if (!layer.bitmap) return;
    CpuRasteriser::drawQuad(*top().surface, *layer.bitmap, layer.bitmap->get_rect(),
                            geom::Matrix(1, 0, 0, 1, layer.x, layer.y), stateFor(color, blend, false));
}

}  // namespace platform::render
