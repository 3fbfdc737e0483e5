#pragma once

namespace voruda::system::frontEnds {

// Adds the by-name descriptors of the input and plugin front ends and of the five debugging
// front ends to runtime::ClassRegistry. Part of the engine's start-up sequence; safe to call
// again.
void registerFrontEndClasses();

}  // namespace voruda::system::frontEnds
