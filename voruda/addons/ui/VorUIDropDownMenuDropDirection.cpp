/*
 * Supplies the enum's runtime description, built once; the names must stay in the order of the
 * enum's values.
 */
#include "voruda/addons/ui/VorUIDropDownMenuDropDirection.h"

namespace voruda::addons::ui {

const runtime::EnumInfo& enumInfoOf(VorUIDropDownMenuDropDirection) {
    static const runtime::EnumInfo info("voruda.addons.ui.VorUIDropDownMenuDropDirection",
                                        std::vector<std::string>{"Automatic", "Down", "Up"});
    return info;
}

}  // namespace voruda::addons::ui
