/*
 * Gives the runtime the names of the axes.
 */
#include "voruda/addons/ui/XY.h"

namespace voruda::addons::ui {

const runtime::EnumInfo& enumInfoOf(XY) {
    // Built on first call; names keep the enumerators' order, X 0, Y 1.
    static const runtime::EnumInfo info("voruda.addons.ui.XY", std::vector<std::string>{"X", "Y"});
    return info;
}

}  // namespace voruda::addons::ui
