/*
 * Names the resource that holds the logo's pixels and registers the class for by-name creation,
 * the record being built on first request.
 */
#include "voruda/system/GraphicLogo.h"

namespace voruda::system {

std::string GraphicLogo::resourceName = "__ASSET__:bitmap_voruda_system_GraphicLogo";

runtime::ClassInfo& GraphicLogo::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.GraphicLogo", &VorEmbeddedBitmap::staticClassInfo());
        describe<GraphicLogo>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::system
