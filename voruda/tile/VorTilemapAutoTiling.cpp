/*
 * Gives the tiling modes their runtime names; toString() uses the mode's number as an index, so
 * the name list must keep the order of the enum.
 */
#include "voruda/tile/VorTilemapAutoTiling.h"

namespace voruda::tile {

const runtime::EnumInfo& enumInfoOf(VorTilemapAutoTiling) {
    static const runtime::EnumInfo info("voruda.tile.VorTilemapAutoTiling",
                                        std::vector<std::string>{"OFF", "AUTO", "ALT"});
    return info;
}

std::string toString(VorTilemapAutoTiling mode) {
    const runtime::EnumInfo& info = enumInfoOf(mode);
    return info.simpleName() + "." + info.constructors()[static_cast<std::size_t>(mode)].name;
}

}  // namespace voruda::tile
