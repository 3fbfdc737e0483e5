#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::input::gamepad {

// What is plugged into a Wii Remote; the Wii mappings choose their tables and sticks by it.
enum class VorGamepadAttachment { WII_NUNCHUCK, WII_CLASSIC_CONTROLLER, NONE };

const runtime::EnumInfo& enumInfoOf(VorGamepadAttachment);

}  // namespace voruda::input::gamepad
