/*
 * Defines the draw call counter and registers it by address as a static field in lazily built
 * class information.
 */
#include "voruda/graphics/tile/VorTilesheet.h"

#include "runtime/ClassBuilder.h"

namespace voruda::graphics::tile {

int32_t VorTilesheet::_DRAWCALLS = 0;

runtime::ClassInfo& VorTilesheet::staticClassInfo() {
    // Runs once, on the first call; later calls return the same object.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.tile.VorTilesheet",
                             &platform::display::Tilesheet::staticClassInfo());
        runtime::ClassBuilder<VorTilesheet>(i)
            .staticField("_DRAWCALLS", &VorTilesheet::_DRAWCALLS);
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::tile
