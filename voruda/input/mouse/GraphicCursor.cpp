/*
 * Ties the cursor bitmap class to its embedded image: resourceName holds the asset id that
 * embeddedResourceName() hands out, and the class info names VorEmbeddedBitmap as parent.
 */
#include "voruda/input/mouse/GraphicCursor.h"

namespace voruda::input::mouse {

std::string GraphicCursor::resourceName =
    "__ASSET__:bitmap_voruda_input_mouse__VorMouse_GraphicCursor";

runtime::ClassInfo& GraphicCursor::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.mouse._VorMouse.GraphicCursor",
                             &VorEmbeddedBitmap::staticClassInfo());
        describe<GraphicCursor>(i);
        return i;
    }();
    return info;
}

}  // namespace voruda::input::mouse
