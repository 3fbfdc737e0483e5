/*
 * Describes the attachment enum to the runtime by its names, listed in the enumerators' order; the
 * unnamed argument only selects the overload.
 */
#include "voruda/input/gamepad/VorGamepadAttachment.h"

namespace voruda::input::gamepad {

const runtime::EnumInfo& enumInfoOf(VorGamepadAttachment) {
    static const runtime::EnumInfo info("voruda.input.gamepad.VorGamepadAttachment",
                                        std::vector<std::string>{"WII_NUNCHUCK", "WII_CLASSIC_CONTROLLER", "NONE"},
                                        runtime::EnumInfo::TextForm::PREFIXED);
    return info;
}

}  // namespace voruda::input::gamepad
