#pragma once

namespace voruda::text {

// Names the text sprite, its formats, alignments and border styles in the class registry.
void registerTextClasses();

}  // namespace voruda::text
