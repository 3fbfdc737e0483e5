#pragma once

namespace voruda::addons {

// Adds the by-name descriptors of the toolkit's classes to runtime::ClassRegistry. The start-up
// sequence calls it once, after the engine's classes (voruda::registerEngineClasses); safe to
// call again.
void registerToolkitClasses();

}  // namespace voruda::addons
