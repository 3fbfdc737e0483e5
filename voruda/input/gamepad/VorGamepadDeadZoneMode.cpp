/*
 * Describes the dead zone enum to the runtime by its names, kept in the enumerators' order; the
 * argument's type alone picks this overload.
 */
#include "voruda/input/gamepad/VorGamepadDeadZoneMode.h"

namespace voruda::input::gamepad {

const runtime::EnumInfo& enumInfoOf(VorGamepadDeadZoneMode) {
    static const runtime::EnumInfo info("voruda.input.gamepad.VorGamepadDeadZoneMode",
                                        std::vector<std::string>{"INDEPENDENT_AXES", "CIRCULAR"},
                                        runtime::EnumInfo::TextForm::PREFIXED);
    return info;
}

}  // namespace voruda::input::gamepad
