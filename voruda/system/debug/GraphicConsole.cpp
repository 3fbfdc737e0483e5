/*
 * Connects the console icon's class to its bitmap asset and describes it to the runtime.
 */
#include "voruda/system/debug/GraphicConsole.h"

namespace voruda::system::debug {

std::string GraphicConsole::resourceName = "__ASSET__:bitmap_voruda_system_debug_GraphicConsole";

// Returns a reference to one static record, so callers share it and must not free it.
runtime::ClassInfo& GraphicConsole::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.GraphicConsole",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicConsole>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
