/*
 * Supplies the runtime description of the sort modes, built on the first call.
 */
#include "voruda/addons/ui/SortMethod.h"

namespace voruda::addons::ui {

const runtime::EnumInfo& enumInfoOf(SortMethod) {
    static const runtime::EnumInfo info("voruda.addons.ui.SortMethod", std::vector<std::string>{"XY", "ID"});
    return info;
}

}  // namespace voruda::addons::ui
