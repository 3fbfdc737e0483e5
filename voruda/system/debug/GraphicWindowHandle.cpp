/*
 * Assigns the GraphicWindowHandle bitmap class its asset key and registers it with the runtime.
 */
#include "voruda/system/debug/GraphicWindowHandle.h"

namespace voruda::system::debug {

std::string GraphicWindowHandle::resourceName =
    "__ASSET__:bitmap_voruda_system_debug__Window_GraphicWindowHandle";

runtime::ClassInfo& GraphicWindowHandle::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        // The _Window segment is part of the registered name but not of the C++ namespace; the
        // asset key has it too.
        runtime::ClassInfo i("voruda.system.debug._Window.GraphicWindowHandle",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicWindowHandle>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
