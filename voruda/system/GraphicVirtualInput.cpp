/*
 * Binds the virtual-pad sheet to its embedded image and, on first request, builds the class record
 * from which the sheet can be created by name.
 */
#include "voruda/system/GraphicVirtualInput.h"

namespace voruda::system {

std::string GraphicVirtualInput::resourceName = "__ASSET__:bitmap_voruda_system_GraphicVirtualInput";

runtime::ClassInfo& GraphicVirtualInput::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.GraphicVirtualInput", &VorEmbeddedBitmap::staticClassInfo());
        describe<GraphicVirtualInput>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system
