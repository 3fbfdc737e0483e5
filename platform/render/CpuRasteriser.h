#pragma once

#include <cstdint>
#include <span>

#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class BitmapData;
}

namespace platform::render {

// One corner of a triangle: x, y in target pixels; u, v in source pixels.
struct RasterVertex {
    double x, y, u, v;
};

struct RasterState {
    geom::ColorTransform color;
    display::BlendMode blend = display::BlendMode::NORMAL;
    bool hasClip = false;
    geom::Rectangle clip;  // target pixels
    bool smooth = false;   // bilinear instead of nearest sampling
    // Triangles only: source coordinates outside the source wrap around instead of taking the
    // nearest edge pixel.
    bool repeat = false;
};

// The exact software renderer: textured affine quads and triangles into a BitmapData.
//
// A target pixel is drawn when its centre lies inside the shape (quads: half-open in the
// source rectangle's coordinates; triangles: the top-left rule, so triangles sharing an edge
// never draw a pixel twice) and inside the clip rectangle. The source is sampled at the pixel
// centre's source position: nearest takes the pixel that holds it, bilinear weighs the four
// around it in premultiplied form, never reading outside the source rectangle. Quarter turns,
// mirrors and integer offsets with nearest sampling are therefore pixel-exact.
//
// The sampled colour goes through the colour transform (multipliers may exceed 1; offsets
// are added; each channel clamped to 0..255) and is composited in premultiplied form, then
// stored unpremultiplied, so blending into transparent pixels leaves no dark fringes:
//   NORMAL    s + d × (1 − sa)                 alpha sa + da × (1 − sa)
//   ADD       min(1, s + d)                    alpha min(1, sa + da)
//   SUBTRACT  max(0, d − s)                    alpha da
//   MULTIPLY  s × d + s × (1 − da) + d × (1 − sa)   alpha sa + da − sa × da
//   SCREEN    s + d − s × d                    alpha sa + da − sa × da
// (s, d premultiplied channels; every other blend mode draws as NORMAL.) On an opaque target
// these are the OpenGL blend equations the window renderer uses. A target without
// transparency keeps alpha 255.
class CpuRasteriser {
public:
    static void drawTriangles(display::BitmapData& target, const display::BitmapData& source,
                              std::span<const RasterVertex> vertices, const RasterState& state);
    // matrix maps sourceRect-local coordinates (0..width, 0..height) to target pixels. The
    // part of sourceRect outside the source draws nothing.
    static void drawQuad(display::BitmapData& target, const display::BitmapData& source,
                         const geom::Rectangle& sourceRect, const geom::Matrix& matrix,
                         const RasterState& state);
    // Solid triangles of one unpremultiplied colour; u and v are ignored.
    static void fillTriangles(display::BitmapData& target, uint32_t argb,
                              std::span<const RasterVertex> vertices, const RasterState& state);

    // src over dst, both unpremultiplied ARGB32, in integer arithmetic.
    static uint32_t sourceOver(uint32_t dst, uint32_t src);
};

}  // namespace platform::render
