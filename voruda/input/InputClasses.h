#pragma once

namespace voruda::input {

// Registers the input classes by name (part of the engine's start-up sequence).
void registerInputClasses();

}  // namespace voruda::input
