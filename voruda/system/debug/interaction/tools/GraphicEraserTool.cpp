/*
 * Ties an embedded bitmap class to its resource string and to the runtime's class system;
 * staticClassInfo builds the description at its first call and hands out that same object from
 * then on.
 */
#include "voruda/system/debug/interaction/tools/GraphicEraserTool.h"

namespace voruda::system::debug::interaction::tools {

std::string GraphicEraserTool::resourceName =
    "__ASSET__:bitmap_voruda_system_debug_interaction_tools_GraphicEraserTool";

runtime::ClassInfo& GraphicEraserTool::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.interaction.tools.GraphicEraserTool",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicEraserTool>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::interaction::tools
