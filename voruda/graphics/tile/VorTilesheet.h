#pragma once

#include <cstdint>

#include "platform/display/Tilesheet.h"

namespace voruda::graphics::tile {

// Holder of the count of batch drawing calls. The batches draw from the plain platform tile
// sheet of their graphic; nothing constructs this class.
class VorTilesheet : public platform::display::Tilesheet {
    RUNTIME_CLASS(VorTilesheet)
public:
    // One per non-empty batch rendered, quads and triangles alike, over all cameras; the game
    // loop sets it to 0 at the start of each frame's drawing.
    static int32_t _DRAWCALLS;
};

}  // namespace voruda::graphics::tile
