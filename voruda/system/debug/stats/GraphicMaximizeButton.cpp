/*
 * Describes a bitmap class to the runtime and holds its resource string. The registered name has a
 * _Stats segment that the C++ namespace lacks, so a lookup by name must include it.
 */
#include "voruda/system/debug/stats/GraphicMaximizeButton.h"

namespace voruda::system::debug::stats {

std::string GraphicMaximizeButton::resourceName =
    "__ASSET__:bitmap_voruda_system_debug_stats__Stats_GraphicMaximizeButton";

runtime::ClassInfo& GraphicMaximizeButton::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.stats._Stats.GraphicMaximizeButton",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicMaximizeButton>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::stats
