#pragma once

namespace voruda {

// Adds the by-name descriptors of every engine class and enumeration to
// runtime::ClassRegistry, the foundation types included. The start-up sequence calls it once,
// before any class is looked up by name; safe to call again.
void registerEngineClasses();

}  // namespace voruda
