/*
 * Pixel arithmetic for drawing rectangles: maps boxes through matrices and turns coordinate spans
 * into pixel ranges.
 */
#include "platform/render/PixelGeometry.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

geom::Rectangle PixelGeometry::boundsOf(const geom::Rectangle& r, const geom::Matrix& m) {
    geom::Point a = m.transformPoint({r.x, r.y});
    geom::Point b = m.transformPoint({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool PixelGeometry::axisAligned(const geom::Matrix& m) {
    return (m.b == 0 && m.c == 0) || (m.a == 0 && m.d == 0);
}

std::pair<int32_t, int32_t> PixelGeometry::centreRange(double lo, double hi, int32_t limit) {
    auto clampPixel = [limit](double v) {
        // Written negated so that NaN also lands here; clamping before the cast keeps it in range.
        if (!(v > 0)) return 0;
        if (v >= limit) return limit;
        return static_cast<int32_t>(v);
    };
    // From 1.5 to 3.5 gives [1, 3): centre 1.5 is in, centre 3.5 is out.
    const int32_t first = clampPixel(std::ceil(lo - 0.5));
    return {first, std::max(first, clampPixel(std::ceil(hi - 0.5)))};
}

}  // namespace platform::render
