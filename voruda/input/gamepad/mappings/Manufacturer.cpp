/*
 * Supplies the single name table of Manufacturer, built on the first call; the unnamed parameter
 * only selects the overload, and the names follow the enumerators' order.
 */
#include "voruda/input/gamepad/mappings/Manufacturer.h"

namespace voruda::input::gamepad::mappings {

const runtime::EnumInfo& enumInfoOf(Manufacturer) {
    static const runtime::EnumInfo info("voruda.input.gamepad.mappings.Manufacturer",
                                        std::vector<std::string>{"GooglePepper", "AdobeWindows", "Unknown"},
                                        runtime::EnumInfo::TextForm::PREFIXED);
    return info;
}

}  // namespace voruda::input::gamepad::mappings
