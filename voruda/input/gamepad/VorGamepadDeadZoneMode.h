#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::input::gamepad {

// How a pad cuts a stick's two axes by its dead zone: each axis alone, or the stick's vector.
enum class VorGamepadDeadZoneMode { INDEPENDENT_AXES, CIRCULAR };

const runtime::EnumInfo& enumInfoOf(VorGamepadDeadZoneMode);

}  // namespace voruda::input::gamepad
