#pragma once

namespace voruda::util {

// Adds the by-name descriptors of the foundation types (maths, colours, enumerations, signals,
// string helpers, pools' element classes) to runtime::ClassRegistry. Part of the engine's
// start-up sequence; safe to call again.
void registerFoundationClasses();

}  // namespace voruda::util
