/*
 * Gives the render mode enum its runtime name and value names, in enumerator order, built once on
 * first call.
 */
#include "voruda/system/VorRenderMethod.h"

namespace voruda::system {

const runtime::EnumInfo& enumInfoOf(VorRenderMethod) {
    static const runtime::EnumInfo info("voruda.system.VorRenderMethod",
                                        std::vector<std::string>{"DRAW_TILES", "BLITTING"});
    return info;
}

}  // namespace voruda::system
