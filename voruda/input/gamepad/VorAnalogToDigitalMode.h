#pragma once

#include "runtime/EnumInfo.h"

namespace voruda::input::gamepad {

// How a stick reports: its analog axes and its four digital directions, only the directions
// (the axes stay readable), or only the axes.
enum class VorAnalogToDigitalMode { BOTH, ONLY_DIGITAL, ONLY_ANALOG };

const runtime::EnumInfo& enumInfoOf(VorAnalogToDigitalMode);

}  // namespace voruda::input::gamepad
