#include "platform/render/CpuRasteriser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/render/PixelGeometry.h"

namespace platform::render {

namespace {

using display::BitmapData;
using display::BlendMode;

constexpr double kInf = std::numeric_limits<double>::infinity();

// An unpremultiplied colour, channels 0..255 (not rounded).
struct Px {
    float a, r, g, b;
};

Px unpack(uint32_t c) {
    return {float(c >> 24), float((c >> 16) & 0xFF), float((c >> 8) & 0xFF), float(c & 0xFF)};
}

uint32_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint32_t>(v + 0.5f);
}

float clampChannel(float v) {
    if (!(v > 0)) return 0;
    return v > 255 ? 255 : v;
}

struct Tint {
    float am, rm, gm, bm, ao, ro, go, bo;

    explicit Tint(const geom::ColorTransform& t)
        : am(float(t.alphaMultiplier)), rm(float(t.redMultiplier)), gm(float(t.greenMultiplier)),
          bm(float(t.blueMultiplier)), ao(float(t.alphaOffset)), ro(float(t.redOffset)),
          go(float(t.greenOffset)), bo(float(t.blueOffset)) {}

    Px apply(const Px& p) const {
        return {clampChannel(p.a * am + ao), clampChannel(p.r * rm + ro),
                clampChannel(p.g * gm + go), clampChannel(p.b * bm + bo)};
    }
};

// Composites an unpremultiplied source colour (alpha > 0) over dst; the formulas are listed
// in the header.
template <BlendMode M>
uint32_t composite(uint32_t dst, const Px& s) {
    constexpr float k = 1.0f / 255.0f;
    const float sa = s.a * k;
    const float da = float(dst >> 24) * k;
    const float sc[3] = {s.r * k * sa, s.g * k * sa, s.b * k * sa};
    const float dc[3] = {float((dst >> 16) & 0xFF) * k * da, float((dst >> 8) & 0xFF) * k * da,
                         float(dst & 0xFF) * k * da};
    float oa;
    float oc[3];
    for (int i = 0; i < 3; ++i) {
        if constexpr (M == BlendMode::ADD) {
            oc[i] = std::min(1.0f, sc[i] + dc[i]);
        } else if constexpr (M == BlendMode::SUBTRACT) {
            oc[i] = std::max(0.0f, dc[i] - sc[i]);
        } else if constexpr (M == BlendMode::MULTIPLY) {
            oc[i] = sc[i] * dc[i] + sc[i] * (1 - da) + dc[i] * (1 - sa);
        } else if constexpr (M == BlendMode::SCREEN) {
            oc[i] = sc[i] + dc[i] - sc[i] * dc[i];
        } else {
            oc[i] = sc[i] + dc[i] * (1 - sa);
        }
    }
    if constexpr (M == BlendMode::ADD) {
        oa = std::min(1.0f, sa + da);
    } else if constexpr (M == BlendMode::SUBTRACT) {
        oa = da;
    } else if constexpr (M == BlendMode::MULTIPLY || M == BlendMode::SCREEN) {
        oa = sa + da - sa * da;
    } else {
        oa = sa + da * (1 - sa);
    }
    if (!(oa > 0)) return 0;
    const float scale = 255.0f / oa;
    return (toByte(oa * 255.0f) << 24) | (toByte(oc[0] * scale) << 16) |
           (toByte(oc[1] * scale) << 8) | toByte(oc[2] * scale);
}

// The texel index that holds source coordinate s, kept inside [lo, hi) (hi > lo >= 0);
// with repeat, s first wraps into [0, size).
int32_t texelIndex(double s, int32_t lo, int32_t hi, bool repeat, int32_t size) {
    if (repeat) s -= std::floor(s / size) * size;
    if (!(s >= lo)) return lo;
    if (s >= hi) return hi - 1;
    return static_cast<int32_t>(s);
}

struct Texture {
    const uint32_t* pixels = nullptr;
    int32_t width = 0, height = 0;  // of the whole source
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // texels that may be read, [x0, x1) × [y0, y1)
    bool repeat = false;

    uint32_t fetch(int32_t x, int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
    uint32_t nearest(double sx, double sy) const {
        return fetch(texelIndex(sx, x0, x1, repeat, width), texelIndex(sy, y0, y1, repeat, height));
    }
    Px bilinear(double sx, double sy) const {
        const double fx = sx - 0.5;
        const double fy = sy - 0.5;
        const double bx = std::floor(fx);
        const double by = std::floor(fy);
        const float wx = float(fx - bx);
        const float wy = float(fy - by);
        const int32_t xa = texelIndex(bx, x0, x1, repeat, width);
        const int32_t xb = texelIndex(bx + 1, x0, x1, repeat, width);
        const int32_t ya = texelIndex(by, y0, y1, repeat, height);
        const int32_t yb = texelIndex(by + 1, y0, y1, repeat, height);
        const uint32_t p[4] = {fetch(xa, ya), fetch(xb, ya), fetch(xa, yb), fetch(xb, yb)};
        const float w[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
        float a = 0, r = 0, g = 0, b = 0;
        for (int i = 0; i < 4; ++i) {
            const float wa = w[i] * float(p[i] >> 24);
            a += wa;
            r += wa * float((p[i] >> 16) & 0xFF);
            g += wa * float((p[i] >> 8) & 0xFF);
            b += wa * float(p[i] & 0xFF);
        }
        if (!(a > 0)) return {0, 0, 0, 0};
        return {a, r / a, g / a, b / a};
    }
};

// What one row of pixels needs: the source, the colour transform, and the affine map from a
// target pixel centre (xc, yc) to source coordinates, sx = ax·xc + ay·yc + a0 and
// sy = bx·xc + by·yc + b0.
struct Ctx {
    Texture tex;
    Tint tint{geom::ColorTransform()};
    uint32_t opaqueMask = 0;
    bool stepped = true;
    double ax = 0, ay = 0, a0 = 0, bx = 0, by = 0, b0 = 0;
};

using RowFn = void (*)(const Ctx&, uint32_t*, int32_t, int32_t, int32_t);

// Along a row, nearest sampling steps the source coordinates in fixed point: 32 fraction bits,
// biased by 2^31 so they stay unsigned. The texel a pixel takes must be the one the plain
// formula in doubles picks, so each run of pixels either is exact (the transform's numbers
// are multiples of 2^-31, where both computations are exact) or carries a bound of how far
// the two may be apart; a pixel whose coordinate comes closer than that to a texel edge sends
// its run back to the doubles.
constexpr int32_t kRun = 64;                 // pixels sampled at a time
constexpr double kFixedOne = 4294967296.0;   // 2^32
constexpr double kExactStep = 2147483648.0;  // 2^31
constexpr double kFixedLimit = 1073741824.0; // 2^30: larger coordinates take the doubles
constexpr uint64_t kFixedBias = uint64_t{1} << 63;

// One source axis over a run of pixels: the fixed-point coordinate of its first pixel centre,
// the step per pixel, and how near (in fixed-point units) to a texel edge the coordinate may
// come before its texel is uncertain.
struct FixedAxis {
    uint64_t at = 0, step = 0;
    uint32_t margin = 0;
};

// Sets up the coordinate k · (px + 0.5) + base for px in [first, first + n); false when the
// numbers are too large (or not finite) for fixed point.
bool fixedAxis(double k, double base, int32_t first, int32_t n, FixedAxis& out) {
    const double s0 = k * (first + 0.5) + base;
    const double s1 = k * (first + n - 0.5) + base;
    const double reach = std::fabs(k) * (first + n);
    if (!(reach < kFixedLimit && std::fabs(s0) < kFixedLimit && std::fabs(s1) < kFixedLimit &&
          std::fabs(base) < kFixedLimit))
        return false;
    if (k == 0) {
        // The coordinate is base at every pixel: its texel exactly.
        out.at = (uint64_t(int64_t(std::floor(base))) << 32) + kFixedBias;
        out.step = 0;
        out.margin = 0;
        return true;
    }
    out.at = uint64_t(std::llrint(s0 * kFixedOne)) + kFixedBias;
    out.step = uint64_t(std::llrint(k * kFixedOne));
    const bool exact = reach < 1048576.0 && std::fabs(base) < 1048576.0 &&
                       std::nearbyint(k * kExactStep) == k * kExactStep &&
                       std::nearbyint(base * kExactStep) == base * kExactStep;
    if (exact) {
        // Products and sums of multiples of 2^-32 below 2^20: no rounding in either.
        out.margin = 0;
        return true;
    }
    // The doubles round the product and the sum (2^-53 of each, twice over for the first
    // pixel's fixed-point start); fixed point rounds the start and the step by half a unit.
    const double roundoff = (reach + std::fabs(s0) + std::fabs(s1) + std::fabs(base)) * 0x1p-51;
    const double margin = 2 + 0.5 * (n + 1) + roundoff * kFixedOne;
    if (!(margin < kFixedLimit)) return false;
    out.margin = uint32_t(margin);
    return true;
}

// The source pixels nearest sampling takes for pixels [first, first + n) of row py, n <= kRun.
void nearestTexels(const Ctx& c, int32_t py, int32_t first, int32_t n, uint32_t* out) {
    const Texture& t = c.tex;
    const double yc = py + 0.5;
    const double rx = c.ay * yc + c.a0;
    const double ry = c.by * yc + c.b0;
    FixedAxis fx, fy;
    if (!t.repeat && c.stepped && fixedAxis(c.ax, rx, first, n, fx) && fixedAxis(c.bx, ry, first, n, fy)) {
        int32_t ix[kRun], iy[kRun];
        // A coordinate is certain when its fraction f has margin <= f <= 2^32 - margin.
        auto span = [](uint32_t margin) { return margin == 0 ? ~uint32_t(0) : 0 - 2 * margin; };
        const uint32_t spanX = span(fx.margin);
        const uint32_t spanY = span(fy.margin);
        uint32_t uncertain = 0;
        uint64_t x = fx.at, y = fy.at;
        for (int32_t i = 0; i < n; ++i) {
            ix[i] = std::clamp(int32_t(uint32_t(x >> 32) - 0x80000000u), t.x0, t.x1 - 1);
            iy[i] = std::clamp(int32_t(uint32_t(y >> 32) - 0x80000000u), t.y0, t.y1 - 1);
            uncertain |= uint32_t(uint32_t(uint32_t(x) - fx.margin) > spanX);
            uncertain |= uint32_t(uint32_t(uint32_t(y) - fy.margin) > spanY);
            x += fx.step;
            y += fy.step;
        }
        if (!uncertain) {
            for (int32_t i = 0; i < n; ++i) out[i] = t.fetch(ix[i], iy[i]);
            return;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        const double xc = first + i + 0.5;
        out[i] = t.nearest(c.ax * xc + rx, c.bx * xc + ry);
    }
}

// Tinted samples composited NORMAL over a run of pixels: Tint::apply and composite<NORMAL>
// step for step, their branches written as selections, so the compiler can vectorise the
// loop and every pixel keeps the very same bytes. GCC keeps selections as branches while
// comparisons might raise floating-point exception flags, which nothing here reads.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-trapping-math")))
#endif
void tintedSourceOver(const Tint& tint, uint32_t opaqueMask, uint32_t* d, const uint32_t* texels,
                      int32_t n) {
    constexpr float k = 1.0f / 255.0f;
    auto clamped = [](float v) { return v > 0 ? (v > 255 ? 255.0f : v) : 0.0f; };
    // toByte: clamped first, so the conversion needs no branch (255 + 0.5 still gives 255).
    auto byteOf = [&](float v) { return uint32_t(int32_t(clamped(v) + 0.5f)); };
    auto channelOf = [](uint32_t c, int shift) { return float(int32_t((c >> shift) & 0xFF)); };
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t t = texels[i];
        const uint32_t dst = d[i];
        const float a = clamped(channelOf(t, 24) * tint.am + tint.ao);
        const float r = clamped(channelOf(t, 16) * tint.rm + tint.ro);
        const float g = clamped(channelOf(t, 8) * tint.gm + tint.go);
        const float b = clamped(channelOf(t, 0) * tint.bm + tint.bo);
        const float sa = a * k;
        const float da = channelOf(dst, 24) * k;
        const float oa = sa + da * (1 - sa);
        const float scale = 255.0f / oa;
        auto over = [&](float sc, int shift) {
            const float dc = channelOf(dst, shift) * k * da;
            return byteOf((sc * k * sa + dc * (1 - sa)) * scale);
        };
        const uint32_t out = (byteOf(oa * 255.0f) << 24) | (over(r, 16) << 16) |
                             (over(g, 8) << 8) | over(b, 0);
        d[i] = a > 0 ? (oa > 0 ? out : 0u) | opaqueMask : dst;
    }
}

template <bool Bilinear, bool Tinted, BlendMode M>
void shadeRow(const Ctx& c, uint32_t* row, int32_t py, int32_t begin, int32_t end) {
    if constexpr (Bilinear) {
        const double yc = py + 0.5;
        const double rx = c.ay * yc + c.a0;
        const double ry = c.by * yc + c.b0;
        for (int32_t px = begin; px < end; ++px) {
            const double xc = px + 0.5;
            Px s = c.tex.bilinear(c.ax * xc + rx, c.bx * xc + ry);
            if constexpr (Tinted) s = c.tint.apply(s);
            if (!(s.a > 0)) continue;
            row[px] = composite<M>(row[px], s) | c.opaqueMask;
        }
    } else {
        uint32_t texels[kRun];
        for (int32_t first = begin; first < end; first += kRun) {
            const int32_t n = std::min(kRun, end - first);
            nearestTexels(c, py, first, n, texels);
            uint32_t* d = row + first;
            if constexpr (Tinted && M == BlendMode::NORMAL) {
                tintedSourceOver(c.tint, c.opaqueMask, d, texels, n);
                continue;
            }
            for (int32_t i = 0; i < n; ++i) {
                if constexpr (!Tinted && M == BlendMode::NORMAL) {
                    d[i] = CpuRasteriser::sourceOver(d[i], texels[i]) | c.opaqueMask;
                } else {
                    Px s = unpack(texels[i]);
                    if constexpr (Tinted) s = c.tint.apply(s);
                    if (!(s.a > 0)) continue;
                    d[i] = composite<M>(d[i], s) | c.opaqueMask;
                }
            }
        }
    }
}

template <bool Bilinear, bool Tinted>
RowFn pickBlend(BlendMode mode) {
    switch (display::effectiveBlendMode(mode)) {
        case BlendMode::ADD: return &shadeRow<Bilinear, Tinted, BlendMode::ADD>;
        case BlendMode::MULTIPLY: return &shadeRow<Bilinear, Tinted, BlendMode::MULTIPLY>;
        case BlendMode::SCREEN: return &shadeRow<Bilinear, Tinted, BlendMode::SCREEN>;
        case BlendMode::SUBTRACT: return &shadeRow<Bilinear, Tinted, BlendMode::SUBTRACT>;
        default: return &shadeRow<Bilinear, Tinted, BlendMode::NORMAL>;
    }
}

RowFn pickRow(bool bilinear, bool tinted, BlendMode mode) {
    if (bilinear) return tinted ? pickBlend<true, true>(mode) : pickBlend<true, false>(mode);
    return tinted ? pickBlend<false, true>(mode) : pickBlend<false, false>(mode);
}

// The pixels a draw may touch: the target, the clip and the shape's bounding box.
struct PixelBox {
    int32_t x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBox drawableBox(const BitmapData& target, const RasterState& state, double minX,
                     double minY, double maxX, double maxY) {
    const int32_t w = target.get_width();
    const int32_t h = target.get_height();
    // One pixel of slack past the maximum: the exact coverage tests decide.
    auto [x0, x1] = PixelGeometry::centreRange(minX, maxX + 1, w);
    auto [y0, y1] = PixelGeometry::centreRange(minY, maxY + 1, h);
    PixelBox box{x0, y0, x1, y1};
    if (state.hasClip) {
        const geom::Rectangle& clip = state.clip;
        auto [cx0, cx1] = PixelGeometry::centreRange(clip.x, clip.x + clip.width, w);
        auto [cy0, cy1] = PixelGeometry::centreRange(clip.y, clip.y + clip.height, h);
        box = {std::max(box.x0, cx0), std::max(box.y0, cy0), std::min(box.x1, cx1),
               std::min(box.y1, cy1)};
    }
    return box;
}

// Narrows [lo, hi] to the X where lower <= k·X + base < upper (up to rounding, which the
// exact per-pixel tests settle).
void narrow(double& lo, double& hi, double k, double base, double lower, double upper) {
    if (k > 0) {
        lo = std::max(lo, (lower - base) / k);
        hi = std::min(hi, (upper - base) / k);
    } else if (k < 0) {
        lo = std::max(lo, (upper - base) / k);
        hi = std::min(hi, (lower - base) / k);
    } else if (!(base >= lower && base < upper)) {
        lo = kInf;
        hi = -kInf;
    }
}

// Draws the run of covered pixels of row py: a candidate run from the interval [lo, hi] of
// centre x, trimmed at both ends by the exact test `covered` (coverage along a row is convex).
template <class Covered>
void drawSpan(const Ctx& c, RowFn fn, uint32_t* row, int32_t py, const PixelBox& box, double lo,
              double hi, Covered covered) {
    if (!(lo <= hi)) return;
    auto [begin, end] = PixelGeometry::centreRange(lo - 1, hi + 2, box.x1);
    begin = std::max(begin, box.x0);
    while (begin < end && !covered(begin)) ++begin;
    while (end > begin && !covered(end - 1)) --end;
    if (begin < end) fn(c, row, py, begin, end);
}

// The transform can never leave any alpha: nothing to draw.
bool invisible(const geom::ColorTransform& t) {
    return t.alphaOffset <= 0 && 255 * t.alphaMultiplier + t.alphaOffset <= 0;
}

Ctx makeCtx(const BitmapData& target, const RasterState& state) {
    Ctx c;
    c.tint = Tint(state.color);
    c.opaqueMask = target.get_transparent() ? 0u : 0xFF000000u;
    c.stepped = state.steppedSampling;
    return c;
}

// Points the texture at source's pixels; drawing a bitmap into itself reads a snapshot, so
// the result does not depend on the order of the writes.
void bindSource(Ctx& c, const BitmapData& source, const BitmapData& target,
                std::vector<uint32_t>& snapshot) {
    c.tex.pixels = source.pixelData();
    c.tex.width = source.get_width();
    c.tex.height = source.get_height();
    if (&source == &target) {
        snapshot.assign(source.pixelData(),
                        source.pixelData() + std::size_t(c.tex.width) * c.tex.height);
        c.tex.pixels = snapshot.data();
    }
}

void drawTriangle(BitmapData& target, Ctx& c, RowFn fn, RasterVertex v0, RasterVertex v1,
                  RasterVertex v2, bool textured, const RasterState& state) {
    double area2 = (v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x);
    if (!(area2 != 0) || !std::isfinite(area2)) return;
    if (area2 < 0) {
        std::swap(v1, v2);
        area2 = -area2;
    }
    if (textured) {
        auto gradient = [&](double q0, double q1, double q2, double& kx, double& ky, double& k0) {
            kx = ((q1 - q0) * (v2.y - v0.y) - (q2 - q0) * (v1.y - v0.y)) / area2;
            ky = ((q2 - q0) * (v1.x - v0.x) - (q1 - q0) * (v2.x - v0.x)) / area2;
            k0 = q0 - kx * v0.x - ky * v0.y;
        };
        gradient(v0.u, v1.u, v2.u, c.ax, c.ay, c.a0);
        gradient(v0.v, v1.v, v2.v, c.bx, c.by, c.b0);
    }
    const PixelBox box = drawableBox(target, state, std::min({v0.x, v1.x, v2.x}),
                                     std::min({v0.y, v1.y, v2.y}), std::max({v0.x, v1.x, v2.x}),
                                     std::max({v0.y, v1.y, v2.y}));
    if (box.empty()) return;

    struct Edge {
        double ax, ay, dx, dy;
        bool inclusive;  // a centre exactly on the edge counts (for one of two neighbours)
        double at(double xc, double yc) const { return dx * (yc - ay) - dy * (xc - ax); }
    };
    const RasterVertex* v[3] = {&v0, &v1, &v2};
    Edge edges[3];
    for (int k = 0; k < 3; ++k) {
        const RasterVertex& a = *v[k];
        const RasterVertex& b = *v[(k + 1) % 3];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        edges[k] = {a.x, a.y, dx, dy, dy > 0 || (dy == 0 && dx < 0)};
    }
    uint32_t* pixels = target.pixelData();
    const int32_t stride = target.get_width();
    for (int32_t py = box.y0; py < box.y1; ++py) {
        const double yc = py + 0.5;
        double lo = -kInf, hi = kInf;
        for (const Edge& e : edges) {
            // at(X) = dx·(yc − ay) + dy·ax − dy·X >= 0
            narrow(lo, hi, -e.dy, e.dx * (yc - e.ay) + e.dy * e.ax, 0, kInf);
        }
        auto covered = [&](int32_t px) {
            const double xc = px + 0.5;
            for (const Edge& e : edges) {
                const double f = e.at(xc, yc);
                if (!(f > 0 || (f == 0 && e.inclusive))) return false;
            }
            return true;
        };
        drawSpan(c, fn, pixels + static_cast<std::size_t>(py) * stride, py, box, lo, hi, covered);
    }
}

}  // namespace

std::vector<uint64_t> CpuRasteriser::makeSourceOverReciprocals() {
    std::vector<uint64_t> table(255 * 255 + 1, 0);
    for (uint64_t total = 1; total < table.size(); ++total)
        table[total] = ((uint64_t{1} << 40) + total - 1) / total;
    return table;
}

void CpuRasteriser::drawQuad(BitmapData& target, const BitmapData& source,
                             const geom::Rectangle& sourceRect, const geom::Matrix& matrix,
                             const RasterState& state) {
    if (target.disposed() || source.disposed() || invisible(state.color)) return;
    const geom::Rectangle area = sourceRect.intersection(source.get_rect());
    if (area.isEmpty() || target.get_width() == 0 || target.get_height() == 0) return;
    geom::Matrix toTarget(1, 0, 0, 1, -sourceRect.x, -sourceRect.y);
    toTarget.concat(matrix);
    geom::Matrix toSource = toTarget;
    if (!toSource.invert()) return;

    const geom::Point corners[4] = {
        toTarget.transformPoint({area.x, area.y}),
        toTarget.transformPoint({area.x + area.width, area.y}),
        toTarget.transformPoint({area.x, area.y + area.height}),
        toTarget.transformPoint({area.x + area.width, area.y + area.height})};
    double minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    for (const auto& p : corners) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const PixelBox box = drawableBox(target, state, minX, minY, maxX, maxY);
    if (box.empty()) return;

    Ctx c = makeCtx(target, state);
    std::vector<uint32_t> snapshot;
    bindSource(c, source, target, snapshot);
    const double ex1 = area.x + area.width;
    const double ey1 = area.y + area.height;
    c.tex.x0 = static_cast<int32_t>(std::floor(area.x));
    c.tex.y0 = static_cast<int32_t>(std::floor(area.y));
    c.tex.x1 = std::min(c.tex.width, static_cast<int32_t>(std::ceil(ex1)));
    c.tex.y1 = std::min(c.tex.height, static_cast<int32_t>(std::ceil(ey1)));
    c.ax = toSource.a;
    c.ay = toSource.c;
    c.a0 = toSource.tx;
    c.bx = toSource.b;
    c.by = toSource.d;
    c.b0 = toSource.ty;
    const RowFn fn = pickRow(state.smooth, !state.color.isIdentity(), state.blend);

    uint32_t* pixels = target.pixelData();
    const int32_t stride = target.get_width();
    for (int32_t py = box.y0; py < box.y1; ++py) {
        const double yc = py + 0.5;
        const double rx = c.ay * yc + c.a0;
        const double ry = c.by * yc + c.b0;
        double lo = -kInf, hi = kInf;
        narrow(lo, hi, c.ax, rx, area.x, ex1);
        narrow(lo, hi, c.bx, ry, area.y, ey1);
        auto covered = [&](int32_t px) {
            const double xc = px + 0.5;
            const double sx = c.ax * xc + rx;
            const double sy = c.bx * xc + ry;
            return sx >= area.x && sx < ex1 && sy >= area.y && sy < ey1;
        };
        drawSpan(c, fn, pixels + static_cast<std::size_t>(py) * stride, py, box, lo, hi, covered);
    }
    target.touch();
}

void CpuRasteriser::drawTriangles(BitmapData& target, const BitmapData& source,
                                  std::span<const RasterVertex> vertices,
                                  const RasterState& state) {
    if (target.disposed() || source.disposed() || invisible(state.color)) return;
    if (source.get_width() == 0 || source.get_height() == 0 || vertices.size() < 3) return;
    Ctx c = makeCtx(target, state);
    std::vector<uint32_t> snapshot;
    bindSource(c, source, target, snapshot);
    c.tex.x1 = c.tex.width;
    c.tex.y1 = c.tex.height;
    c.tex.repeat = state.repeat;
    const RowFn fn = pickRow(state.smooth, !state.color.isIdentity(), state.blend);
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        drawTriangle(target, c, fn, vertices[i], vertices[i + 1], vertices[i + 2], true, state);
    target.touch();
}

void CpuRasteriser::fillTriangles(BitmapData& target, uint32_t argb,
                                  std::span<const RasterVertex> vertices,
                                  const RasterState& state) {
    if (target.disposed() || invisible(state.color) || vertices.size() < 3) return;
    Ctx c = makeCtx(target, state);
    // A one-pixel texture: every centre samples the colour.
    c.tex.pixels = &argb;
    c.tex.width = c.tex.height = c.tex.x1 = c.tex.y1 = 1;
    const RowFn fn = pickRow(false, !state.color.isIdentity(), state.blend);
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        drawTriangle(target, c, fn, vertices[i], vertices[i + 1], vertices[i + 2], false, state);
    target.touch();
}

}  // namespace platform::render
