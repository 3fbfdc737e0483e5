#pragma once

namespace voruda::input::gamepad {

// Registers the gamepad classes and enumerations by name (part of the input classes'
// registration).
void registerGamepadClasses();

}  // namespace voruda::input::gamepad
