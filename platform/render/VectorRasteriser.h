#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/VectorLayer.h"

namespace platform::display {
class Graphics;
}

namespace platform::render {

// Turns the vector segments of a Graphics into anti-aliased images for the renderers.
class VectorRasteriser {
public:
    // Rasterises segment `segmentIndex` of g (empty unless it is a vector segment) through
    // `world` (Graphics coordinates to target pixels), keeping only the part inside
    // targetBounds (target pixels). Fills use the even-odd rule.
    static VectorLayer rasterise(const display::Graphics& g, std::size_t segmentIndex,
                                 const geom::Matrix& world, const geom::Rectangle& targetBounds);
    // Whether the fills or lines of vector segment `segmentIndex` cover the point (x, y) of
    // the Graphics' coordinates; lines count with their thickness as drawn untransformed.
    static bool hitTest(const display::Graphics& g, std::size_t segmentIndex, double x, double y);

    // How many images rasterise has drawn since the last reset.
    static int64_t rasterisations() { return rasterisations_; }
    static void reset() { rasterisations_ = 0; }

private:
    static inline int64_t rasterisations_ = 0;
};

}  // namespace platform::render
