#pragma once

namespace voruda::tweens {

// Adds the tween classes (the base, the manager and the property, number, colour and angle
// kinds) to runtime::ClassRegistry. Part of the engine's start-up sequence; safe to call again.
void registerTweenClasses();

}  // namespace voruda::tweens
