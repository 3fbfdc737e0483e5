/*
 * Gives a bitmap class its resource string and its runtime description, made on first request, so
 * that the class can be passed as a value and instantiated from it, as Mover does for its button.
 */
#include "voruda/system/debug/interaction/tools/GraphicMoverTool.h"

namespace voruda::system::debug::interaction::tools {

std::string GraphicMoverTool::resourceName =
    "__ASSET__:bitmap_voruda_system_debug_interaction_tools_GraphicMoverTool";

runtime::ClassInfo& GraphicMoverTool::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.interaction.tools.GraphicMoverTool",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicMoverTool>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::interaction::tools
