/*
 * Gives the runtime the names of the batch kinds, in the order the enum declares them.
 */
#include "voruda/graphics/tile/VorDrawItemType.h"

namespace voruda::graphics::tile {

const runtime::EnumInfo& enumInfoOf(VorDrawItemType) {
    static const runtime::EnumInfo info("voruda.graphics.tile.VorDrawItemType",
                                        std::vector<std::string>{"TILES", "TRIANGLES"});
    return info;
}

}  // namespace voruda::graphics::tile
