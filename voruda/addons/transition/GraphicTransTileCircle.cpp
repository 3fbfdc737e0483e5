/*
 * Supplies the circle sheet's resource key and its runtime descriptor, a child of the embedded
 * bitmap's.
 */
#include "voruda/addons/transition/GraphicTransTileCircle.h"

namespace voruda::addons::transition {

// embeddedResourceName returns a reference to this string, so assigning it changes what later
// calls see.
std::string GraphicTransTileCircle::resourceName = "__ASSET__:bitmap_voruda_addons_transition_GraphicTransTileCircle";

runtime::ClassInfo& GraphicTransTileCircle::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.transition.GraphicTransTileCircle", &system::VorEmbeddedBitmap::staticClassInfo());
        describe<GraphicTransTileCircle>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
