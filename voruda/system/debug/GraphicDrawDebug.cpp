/*
 * Binds the draw-debug icon's class to its bitmap asset and registers it with the runtime.
 */
#include "voruda/system/debug/GraphicDrawDebug.h"

namespace voruda::system::debug {

std::string GraphicDrawDebug::resourceName =
    "__ASSET__:bitmap_voruda_system_debug__VorDebugger_GraphicDrawDebug";

runtime::ClassInfo& GraphicDrawDebug::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        // The registered name has a _VorDebugger segment that the C++ namespace lacks, as does the
        // asset key.
        runtime::ClassInfo i("voruda.system.debug._VorDebugger.GraphicDrawDebug",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicDrawDebug>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
