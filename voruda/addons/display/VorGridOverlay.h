#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace platform::display {
class BitmapData;
}
namespace voruda {
class VorSprite;
}

namespace voruda::addons::display {

// Checkerboard and striped grids of two colours, as a new sprite or drawn over a sprite's
// pixels, typically as a backdrop for layout work. A width or height of -1 is the game area's.
// A grid whose cell is larger than the area, or has a side below 1, is not made (null).
class VorGridOverlay {
public:
    static runtime::Ref<VorSprite> create(int32_t cellWidth, int32_t cellHeight, int32_t width = -1,
                                          int32_t height = -1, bool alternate = true, uint32_t color1 = 0xffe7e6e6,
                                          uint32_t color2 = 0xffd9d5d5);
    // Blends the grid over the sprite's graphic, clipped to it; the graphic is shared, and the
    // sprite's dirty flag is left as it is.
    static runtime::Ref<VorSprite> overlay(const runtime::Ref<VorSprite>& sprite, int32_t cellWidth,
                                           int32_t cellHeight, int32_t width = -1, int32_t height = -1,
                                           bool alternate = true, uint32_t color1 = 0x88e7e6e6,
                                           uint32_t color2 = 0x88d9d5d5);
    // A transparent width × height bitmap covered by cells; with alternate the rows start with
    // alternating colours, without it every row starts alike (vertical stripes). A cell side
    // below 1 is refused with a runtime::Error.
    static runtime::Ref<platform::display::BitmapData> createGrid(int32_t cellWidth, int32_t cellHeight, int32_t width,
                                                                  int32_t height, bool alternate, uint32_t color1,
                                                                  uint32_t color2);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::addons::display
