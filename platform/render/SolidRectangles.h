#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class Graphics;
}

namespace platform::render {

// Vector segments that the renderers may draw as plain solid triangles instead of through the
// VectorRasteriser, with the same pixels: only solid-colour rectangle fills (no lines, curves,
// other shapes, gradient or bitmap fills) under a matrix that neither turns nor skews, every
// corner on a whole target pixel, so no edge is anti-aliased. The rectangles that paint must
// not overlap, since the rasteriser composites a segment once as a whole and fills with the
// even-odd rule. A colour transform with a positive alpha offset also makes the rasteriser's
// transparent margin visible, so such segments are refused as well.
class SolidRectangles {
public:
    // Target pixels, whole numbers, left < right and top < bottom; argb is the unpremultiplied
    // colour the rasteriser gives a fully covered pixel of the fill.
    struct Rect {
        double left, top, right, bottom;
        uint32_t argb;
    };

    // The rectangles segment `segmentIndex` of g paints through `toTarget` (Graphics
    // coordinates to target pixels), cut to the whole pixels around `clip`; empty when it
    // paints nothing. False when the segment needs the rasteriser.
    static bool collect(const display::Graphics& g, std::size_t segmentIndex,
                        const geom::Matrix& toTarget, const geom::ColorTransform& color,
                        const geom::Rectangle& clip, std::vector<Rect>& out);

    // The corners (x, y pairs) of the rectangle's two triangles: top-left, top-right,
    // bottom-right, then top-left, bottom-right, bottom-left.
    static std::array<double, 12> triangles(const Rect& r);

    // The colour of a fully covered pixel of a solid fill of 0xRRGGBB at `alpha` (0..1), as
    // the VectorRasteriser paints it.
    static uint32_t paintedColor(uint32_t rgb, double alpha);

    // More painting rectangles than this in one segment are left to the rasteriser (the
    // overlap test is quadratic).
    static constexpr std::size_t kMaxRects = 64;
};

}  // namespace platform::render
