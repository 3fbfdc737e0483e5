/*
 * Describes the enumeration to the runtime, with value names listed in the order the enumerators
 * are declared: BOTH, ONLY_DIGITAL, ONLY_ANALOG.
 */
#include "voruda/input/gamepad/VorAnalogToDigitalMode.h"

namespace voruda::input::gamepad {

const runtime::EnumInfo& enumInfoOf(VorAnalogToDigitalMode) {
    static const runtime::EnumInfo info("voruda.input.gamepad.VorAnalogToDigitalMode",
                                        std::vector<std::string>{"BOTH", "ONLY_DIGITAL", "ONLY_ANALOG"},
                                        runtime::EnumInfo::TextForm::PREFIXED);
    return info;
}

}  // namespace voruda::input::gamepad
