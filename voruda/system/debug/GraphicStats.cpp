/*
 * Links the stats icon's class to its bitmap asset and gives it a runtime class record.
 */
#include "voruda/system/debug/GraphicStats.h"

namespace voruda::system::debug {

// Shared by all instances, which report it through embeddedResourceName.
std::string GraphicStats::resourceName = "__ASSET__:bitmap_voruda_system_debug_GraphicStats";

runtime::ClassInfo& GraphicStats::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.GraphicStats",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicStats>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
