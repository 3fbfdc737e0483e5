#pragma once

#include "platform/display/BlendMode.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform::render {

// One tile of a drawTiles call, decoded from its record: the region of the sheet's bitmap,
// the matrix that maps that region's own pixel space (0..width, 0..height) to the coordinates
// of the Graphics, and the colour multipliers. Both renderers draw these the same way.
struct TileQuad {
    geom::Rectangle sourceRect;
    geom::Matrix matrix;
    double red = 1;
    double green = 1;
    double blue = 1;
    double alpha = 1;
    display::BlendMode blend = display::BlendMode::NORMAL;
};

}  // namespace platform::render
