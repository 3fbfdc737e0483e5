/*
 * Provides the asset key and the runtime class record for the GraphicWatch bitmap class.
 */
#include "voruda/system/debug/GraphicWatch.h"

namespace voruda::system::debug {

std::string GraphicWatch::resourceName = "__ASSET__:bitmap_voruda_system_debug_GraphicWatch";

runtime::ClassInfo& GraphicWatch::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.GraphicWatch",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        // Completes the record before it is stored, so callers never receive it half described.
        system::VorEmbeddedBitmap::describe<GraphicWatch>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
