/*
 * Ties the gradient bitmap class to its embedded resource key and builds its runtime descriptor
 * once, on first request.
 */
#include "voruda/addons/transition/GraphicDiagonalGradient.h"

namespace voruda::addons::transition {

// Initialised at start-up, so other files' static initialisers must not rely on it.
std::string GraphicDiagonalGradient::resourceName = "__ASSET__:bitmap_voruda_addons_transition__TransitionFade_GraphicDiagonalGradient";

runtime::ClassInfo& GraphicDiagonalGradient::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.transition.GraphicDiagonalGradient", &system::VorEmbeddedBitmap::staticClassInfo());
        describe<GraphicDiagonalGradient>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
