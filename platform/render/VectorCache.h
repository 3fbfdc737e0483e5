#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/VectorLayer.h"

namespace platform::display {
class Graphics;
}

namespace platform::render {

// Keeps the rasterised image of each vector segment of a Graphics with the Graphics itself,
// so both renderers (and every renderer object) reuse it while nothing that shapes it changes:
// the command list (any change to the Graphics drops its images), the transform's scale,
// rotation and skew, and the part of its offset below a whole pixel. A segment that moved by
// whole pixels reuses its image at the new place. Its image is made whole when that is at most
// a few times the clip's area; a larger one is cut to the clip and is reused only under the
// same transform and clip. Segments with bitmap fills are rasterised anew at each draw, since
// their bitmaps may change under them.
class VectorCache {
public:
    struct Entry {
        std::size_t segment = 0;
        double a = 0, b = 0, c = 0, d = 0;
        double tx = 0, ty = 0;  // whole: the offset's fraction; cut: the whole offset
        bool whole = true;
        geom::Rectangle clip;   // cut images only
        int32_t originX = 0, originY = 0;  // whole images: the offset's whole pixels
        VectorLayer layer;      // bitmap null when the segment paints nothing
    };

    // The image of vector segment `segmentIndex` of g through toTarget (Graphics coordinates
    // to target pixels), covering at least what lies inside clip (target pixels).
    static VectorLayer rasterise(const display::Graphics& g, std::size_t segmentIndex,
                                 const geom::Matrix& toTarget, const geom::Rectangle& clip);
};

}  // namespace platform::render
