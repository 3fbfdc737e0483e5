/*
 * Holds the asset key of the GraphicLog bitmap class and registers it as a VorEmbeddedBitmap
 * subclass.
 */
#include "voruda/system/debug/GraphicLog.h"

namespace voruda::system::debug {

std::string GraphicLog::resourceName = "__ASSET__:bitmap_voruda_system_debug_GraphicLog";

runtime::ClassInfo& GraphicLog::staticClassInfo() {
    // Initialised on first use, then reused.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.GraphicLog", &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicLog>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
