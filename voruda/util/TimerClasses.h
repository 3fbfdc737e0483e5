#pragma once

namespace voruda::util {

// Adds the by-name descriptors of the timer and its manager to runtime::ClassRegistry. Part of
// the engine's start-up sequence; safe to call again.
void registerTimerClasses();

}  // namespace voruda::util
