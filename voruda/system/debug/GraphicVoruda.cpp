/*
 * Links the emblem icon's class to its bitmap asset and registers it with the runtime.
 */
#include "voruda/system/debug/GraphicVoruda.h"

namespace voruda::system::debug {

std::string GraphicVoruda::resourceName = "__ASSET__:bitmap_voruda_system_debug__VorDebugger_GraphicVoruda";

runtime::ClassInfo& GraphicVoruda::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        // Registered with a _VorDebugger segment, so a lookup by the plain C++ path would not
        // match this name.
        runtime::ClassInfo i("voruda.system.debug._VorDebugger.GraphicVoruda",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicVoruda>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
