#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::input::gamepad {

// The controller family of a pad, which selects its mapping. UNKNOWN reads through the XInput
// tables.
enum class VorGamepadModel { LOGITECH, OUYA, PS4, PSVITA, XINPUT, MAYFLASH_WII_REMOTE, WII_REMOTE, MFI, UNKNOWN };

const runtime::EnumInfo& enumInfoOf(VorGamepadModel);

}  // namespace voruda::input::gamepad
