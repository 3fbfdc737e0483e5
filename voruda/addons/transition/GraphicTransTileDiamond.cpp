/*
 * Supplies the diamond sheet's resource key and its runtime descriptor, built on first request and
 * shared afterwards.
 */
#include "voruda/addons/transition/GraphicTransTileDiamond.h"

namespace voruda::addons::transition {

// The key must match the embedded resource's name exactly; renaming the class does not change it.
std::string GraphicTransTileDiamond::resourceName = "__ASSET__:bitmap_voruda_addons_transition_GraphicTransTileDiamond";

runtime::ClassInfo& GraphicTransTileDiamond::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.transition.GraphicTransTileDiamond", &system::VorEmbeddedBitmap::staticClassInfo());
        describe<GraphicTransTileDiamond>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
