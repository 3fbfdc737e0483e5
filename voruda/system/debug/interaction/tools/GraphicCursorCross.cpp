/*
 * Describes an 11 × 11 bitmap class to the runtime under a dotted name, with VorEmbeddedBitmap as
 * its parent, and holds the resource string that embeddedResourceName returns; the description is
 * built once, at first use.
 */
#include "voruda/system/debug/interaction/tools/GraphicCursorCross.h"

namespace voruda::system::debug::interaction::tools {

std::string GraphicCursorCross::resourceName =
    "__ASSET__:bitmap_voruda_system_debug_interaction_tools_GraphicCursorCross";

runtime::ClassInfo& GraphicCursorCross::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.interaction.tools.GraphicCursorCross",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicCursorCross>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::interaction::tools
