/*
 * Registers the axis names in enum order, so that indexes match the values.
 */
#include "voruda/addons/ui/LineAxis.h"

namespace voruda::addons::ui {

const runtime::EnumInfo& enumInfoOf(LineAxis) {
    static const runtime::EnumInfo info("voruda.addons.ui.LineAxis", std::vector<std::string>{"HORIZONTAL", "VERTICAL"});
    return info;
}

}  // namespace voruda::addons::ui
