#pragma once

#include <cstdint>
#include <optional>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform::render {

// The offscreen layer a turned or skewed clip draws its subtree into, as both renderers make
// it: the clip's own rectangle at the resolution of the surface below (each side at most
// maxSide pixels), cleared to transparent, drawn back with `back` when the clip is popped.
struct ClipLayer {
    int32_t width = 0;     // pixels
    int32_t height = 0;
    geom::Matrix toLayer;  // stage coordinates to layer pixels
    geom::Matrix back;     // layer pixels to the surface below
    geom::Rectangle clip;  // layer pixels

    // rect in the clip's coordinates; matrix maps them to the stage and toSurface (matrix then
    // the surface's own stage-to-pixel map) to the surface below. Empty when the clip shows
    // nothing (no area, or a matrix without an inverse).
    static std::optional<ClipLayer> plan(const geom::Rectangle& rect, const geom::Matrix& matrix,
                                         const geom::Matrix& toSurface, double maxSide);
};

}  // namespace platform::render
