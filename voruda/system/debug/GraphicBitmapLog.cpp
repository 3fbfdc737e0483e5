/*
 * Supplies the asset key and runtime class record of the GraphicBitmapLog bitmap class.
 */
#include "voruda/system/debug/GraphicBitmapLog.h"

namespace voruda::system::debug {

std::string GraphicBitmapLog::resourceName = "__ASSET__:bitmap_voruda_system_debug_GraphicBitmapLog";

runtime::ClassInfo& GraphicBitmapLog::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        // Asking for the parent's record here means VorEmbeddedBitmap's is ready before this one
        // is made.
        runtime::ClassInfo i("voruda.system.debug.GraphicBitmapLog",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        system::VorEmbeddedBitmap::describe<GraphicBitmapLog>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
