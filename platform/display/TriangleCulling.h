#pragma once

#include "runtime/EnumInfo.h"

namespace platform::display {

// Which facing of triangles drawTriangles skips, by the winding of their screen vertices.
enum class TriangleCulling {
    NONE,
    POSITIVE,
    NEGATIVE,
};

// "platform.display.TriangleCulling", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(TriangleCulling);

}  // namespace platform::display
