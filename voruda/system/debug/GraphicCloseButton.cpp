/*
 * Names the bitmap asset behind the close button icon and registers its class with the runtime.
 */
#include "voruda/system/debug/GraphicCloseButton.h"

namespace voruda::system::debug {

// embeddedResourceName returns this string by reference, so a change here shows in all instances.
std::string GraphicCloseButton::resourceName = "__ASSET__:bitmap_voruda_system_debug_GraphicCloseButton";

runtime::ClassInfo& GraphicCloseButton::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.GraphicCloseButton",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicCloseButton>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
