/*
 * Ties the GraphicArrowLeft bitmap class to its asset key and registers it under
 * VorEmbeddedBitmap.
 */
#include "voruda/system/debug/GraphicArrowLeft.h"

namespace voruda::system::debug {

std::string GraphicArrowLeft::resourceName = "__ASSET__:bitmap_voruda_system_debug_GraphicArrowLeft";

// The record is built on the first call; later calls return the same one.
runtime::ClassInfo& GraphicArrowLeft::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.GraphicArrowLeft",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicArrowLeft>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
