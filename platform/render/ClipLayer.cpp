/*
 * Sizes a clip's offscreen layer by how far the matrix to the surface below stretches each axis,
 * then derives the mappings into the layer and back out.
 */
#include "platform/render/ClipLayer.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

std::optional<ClipLayer> ClipLayer::plan(const geom::Rectangle& rect, const geom::Matrix& matrix,
                                         const geom::Matrix& m, double maxSide) {
    double sx = std::hypot(m.a, m.b);
    double sy = std::hypot(m.c, m.d);
    const double w = std::min(rect.width * sx, maxSide);
    const double h = std::min(rect.height * sy, maxSide);
    geom::Matrix stageToClip = matrix;
    if (!(w > 0) || !(h > 0) || !stageToClip.invert()) return std::nullopt;
    // The cap may have lowered the scale: width 100 at scale 30 with maxSide 2048 gives 20.48,
    // which toLayer multiplies by and back divides by.
    sx = w / rect.width;
    sy = h / rect.height;
    ClipLayer layer;
    layer.width = int32_t(std::ceil(w));
    layer.height = int32_t(std::ceil(h));
    layer.toLayer = stageToClip;
    layer.toLayer.translate(-rect.x, -rect.y);
    layer.toLayer.scale(sx, sy);
    layer.back = geom::Matrix(1 / sx, 0, 0, 1 / sy, rect.x, rect.y);
    layer.back.concat(m);
    layer.clip = {0, 0, w, h};
    return layer;
}

}  // namespace platform::render
