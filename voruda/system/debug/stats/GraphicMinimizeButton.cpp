/*
 * Supplies the resource string and the once-built runtime description of a bitmap class,
 * registered with a _Stats segment in its name that is not found in the C++ namespace.
 */
#include "voruda/system/debug/stats/GraphicMinimizeButton.h"

namespace voruda::system::debug::stats {

std::string GraphicMinimizeButton::resourceName =
    "__ASSET__:bitmap_voruda_system_debug_stats__Stats_GraphicMinimizeButton";

runtime::ClassInfo& GraphicMinimizeButton::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.stats._Stats.GraphicMinimizeButton",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicMinimizeButton>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::stats
