/*
 * Gives the GraphicArrowRight bitmap class its asset key and its runtime class record.
 */
#include "voruda/system/debug/GraphicArrowRight.h"

namespace voruda::system::debug {

std::string GraphicArrowRight::resourceName = "__ASSET__:bitmap_voruda_system_debug_GraphicArrowRight";

runtime::ClassInfo& GraphicArrowRight::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.GraphicArrowRight",
                             &system::VorEmbeddedBitmap::staticClassInfo());
        // describe works on the local record, so it has to run before the lambda returns it into
        // the static.
        system::VorEmbeddedBitmap::describe<GraphicArrowRight>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug
