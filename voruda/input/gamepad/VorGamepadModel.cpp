/*
 * Describes VorGamepadModel to the runtime by name, once, on the first call.
 */
#include "voruda/input/gamepad/VorGamepadModel.h"

namespace voruda::input::gamepad {

const runtime::EnumInfo& enumInfoOf(VorGamepadModel) {
    // Only position links a name to its value, so keep the enum's order.
    static const runtime::EnumInfo info("voruda.input.gamepad.VorGamepadModel",
                                        std::vector<std::string>{"LOGITECH", "OUYA", "PS4", "PSVITA", "XINPUT", "MAYFLASH_WII_REMOTE", "WII_REMOTE", "MFI", "UNKNOWN"},
                                        runtime::EnumInfo::TextForm::PREFIXED);
    return info;
}

}  // namespace voruda::input::gamepad
