#pragma once

#include <cstdint>
#include <utility>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform::render {

// The pixel rules both renderers share.
class PixelGeometry {
public:
    // The box of rect through m, for a matrix that neither turns nor skews (quarter turns
    // included).
    static geom::Rectangle boundsOf(const geom::Rectangle& rect, const geom::Matrix& m);
    // Whether m maps axis-aligned rectangles to axis-aligned rectangles.
    static bool axisAligned(const geom::Matrix& m);
    // The pixels [first, last) whose centres lie in [lo, hi), kept inside [0, limit];
    // first <= last, and a bound that is not a number counts as 0.
    static std::pair<int32_t, int32_t> centreRange(double lo, double hi, int32_t limit);
};

}  // namespace platform::render
