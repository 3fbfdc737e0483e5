#pragma once

#include <cstdint>
#include <span>
#include <vector>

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
    // Nearest sampling steps the source coordinates along a row in fixed point wherever that
    // takes the texel the formula in doubles takes; false computes every pixel's coordinate
    // with the formula (the same pixels, slower: for holding the two side by side).
    bool steppedSampling = true;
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

    // src over dst, both unpremultiplied ARGB32, in integer arithmetic. Defined here so the
    // inner loops inline it.
    static uint32_t sourceOver(uint32_t dst, uint32_t src) {
        const uint32_t sa = src >> 24;
        if (sa == 255) return src;
        if (sa == 0) return dst;
        const uint32_t da = dst >> 24;
        if (da == 0) return src;
        if (da == 255) {
            // Over an opaque pixel the weights add up to 255 · 255 whatever sa is: the same sums
            // as below, divided by a constant (a multiplication), no division per channel.
            const uint32_t ws = sa * 255;
            const uint32_t wd = 255 * (255 - sa);
            auto channel = [&](int shift) {
                const uint32_t s = (src >> shift) & 0xFF;
                const uint32_t d = (dst >> shift) & 0xFF;
                return (s * ws + d * wd + 65025 / 2) / 65025;
            };
            return 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
        // Weights scaled by 255: the source's sa·255, the destination's da·(255 − sa).
        const uint32_t ws = sa * 255;
        const uint32_t wd = da * (255 - sa);
        const uint32_t total = ws + wd;
        // n / total as n · ⌈2^40 / total⌉ / 2^40: exact for every n below 2^24 and total up to
        // 2^16 (each channel's sum is at most 255.5 · 65025), so the division leaves the loop.
        const uint64_t reciprocal = sourceOverReciprocals()[total];
        auto channel = [&](int shift) {
            const uint32_t s = (src >> shift) & 0xFF;
            const uint32_t d = (dst >> shift) & 0xFF;
            return uint32_t((uint64_t(s * ws + d * wd + total / 2) * reciprocal) >> 40);
        };
        const uint32_t oa = (total + 127) / 255;
        return (oa << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }

private:
    // ⌈2^40 / t⌉ for every sum of weights t = sa · 255 + da · (255 − sa) (0 unused), made once.
    static const uint64_t* sourceOverReciprocals() {
        static const std::vector<uint64_t> table = makeSourceOverReciprocals();
        return table.data();
    }
    static std::vector<uint64_t> makeSourceOverReciprocals();
};

}  // namespace platform::render
