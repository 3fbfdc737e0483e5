// The camera's draw stack (graphics::tile::VorDrawStack): what its sprites draw in a frame,
// batched, and rendered into its canvas.
#include "voruda/VorCamera.h"

#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/graphics/tile/VorDrawTrianglesItem.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda {

using math::VorPoint;
using runtime::Ref;

// A non-null head means at least one item is on the stack.
bool VorCamera::_headOfDrawStackSet() const { return _drawStack._headOfDrawStack != nullptr; }

Ref<graphics::tile::VorDrawTilesItem> VorCamera::startQuadBatch(const Ref<graphics::VorGraphic>& graphic,
                                                                bool colored, bool hasColorOffsets, Blend blend,
                                                                bool smooth, const Ref<runtime::Object>& shader) {
    return _drawStack.startQuadBatch(graphic, colored, hasColorOffsets, blend, smooth, shader);
}

Ref<graphics::tile::VorDrawTrianglesItem> VorCamera::startTrianglesBatch(const Ref<graphics::VorGraphic>& graphic,
                                                                         bool smoothing, bool colored,
                                                                         Blend blend) {
    return _drawStack.startTrianglesBatch(graphic, smoothing, colored, blend);
}

// Passes the request on like startTrianglesBatch, but through a separate stack method, so the two
// are not interchangeable for callers.
Ref<graphics::tile::VorDrawTrianglesItem> VorCamera::getNewDrawTrianglesItem(
    const Ref<graphics::VorGraphic>& graphic, bool smooth, bool colored, Blend blend) {
    return _drawStack.getNewDrawTrianglesItem(graphic, smooth, colored, blend);
}

void VorCamera::drawPixels(const Ref<graphics::frames::VorFrame>& frame, const math::VorMatrix& matrix,
                           const platform::geom::ColorTransform* transform, Blend blend, bool smoothing,
                           const Ref<runtime::Object>& shader) {
    // Without a frame there is nothing to draw, so the stack is left as it was.
    if (!frame) return;
    _drawStack.drawPixels(frame, matrix, transform, blend, smoothing, shader);
}

// Draws a frame unrotated and unscaled: the destination point is turned into a matrix holding only
// a translation, and the frame then takes the same drawPixels path of the stack as a transformed
// one.
void VorCamera::copyPixels(const Ref<graphics::frames::VorFrame>& frame, const platform::geom::Point& destination,
                           const platform::geom::ColorTransform* transform, Blend blend, bool smoothing,
                           const Ref<runtime::Object>& shader) {
    if (!frame || !_helperMatrix) return;
    // The helper matrix is a member used again on each call, so the translation of the previous
    // call has to be wiped before the new one is applied.
    _helperMatrix->identity();
    // A frame without an offset counts as having offset 0, 0. With destination 100, 50 and offset
    // 4, -2 the matrix moves the frame to 104, 48.
    const double ox = frame->offset ? frame->offset->x : 0;
    const double oy = frame->offset ? frame->offset->y : 0;
    _helperMatrix->translate(destination.x + ox, destination.y + oy);
    _drawStack.drawPixels(frame, *_helperMatrix, transform, blend, smoothing, shader);
}

// Hands the triangles to the stack together with the camera's own view rectangle; without a bounds
// object nothing is drawn.
void VorCamera::drawTriangles(const Ref<graphics::VorGraphic>& graphic, std::span<const double> vertices,
                              std::span<const int32_t> indices, std::span<const double> uvtData,
                              std::span<const int32_t> colors, const Ref<VorPoint>& position, Blend blend,
                              bool smoothing) {
    if (!_bounds) return;
    // The rectangle is filled again on each call, so it follows a changed camera size. A 320 by
    // 240 camera passes 0, 0, 320, 240.
    _bounds->x = 0;
    _bounds->y = 0;
    _bounds->width = width;
    _bounds->height = height;
    _drawStack.drawTriangles(graphic, vertices, indices, uvtData, colors, position, blend, smoothing, _bounds);
}

void VorCamera::clearDrawStack() { _drawStack.clearDrawStack(); }

void VorCamera::render() {
    // A camera without a canvas renders nothing. Emptying the stack is a separate call,
    // clearDrawStack.
    if (canvas) _drawStack.render(*canvas->get_graphics(), antialiasing);
}

}  // namespace voruda
