/*
 * Sets the asset key of the GraphicInteractive bitmap class and builds its runtime class record.
 */
#include "voruda/system/debug/GraphicInteractive.h"

namespace voruda::system::debug {

std::string GraphicInteractive::resourceName = "__ASSET__:bitmap_voruda_system_debug_GraphicInteractive";

runtime::ClassInfo& GraphicInteractive::staticClassInfo() {
    // The lambda runs once, on the first call, so the class is described a single time.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.GraphicInteractive",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicInteractive>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
