/*
 * Supplies the square sheet's resource key and its runtime descriptor, which
 * registerToolkitClasses enters in the registry.
 */
#include "voruda/addons/transition/GraphicTransTileSquare.h"

namespace voruda::addons::transition {

std::string GraphicTransTileSquare::resourceName = "__ASSET__:bitmap_voruda_addons_transition_GraphicTransTileSquare";

runtime::ClassInfo& GraphicTransTileSquare::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        // This name is a plain string, so renaming the C++ class leaves it unchanged.
        runtime::ClassInfo i("voruda.addons.transition.GraphicTransTileSquare", &system::VorEmbeddedBitmap::staticClassInfo());
        describe<GraphicTransTileSquare>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
