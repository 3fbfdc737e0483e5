/*
 * Connects a Graphics to the display object's measuring and drawing, and describes the class to
 * the runtime. construct creates the Graphics; until then bounds are a default rectangle and
 * nothing is drawn.
 */
#include "platform/display/Shape.h"

#include "platform/render/Renderer.h"
#include "runtime/ClassBuilder.h"

namespace platform::display {

runtime::ClassInfo& Shape::staticClassInfo() {
    // Built on the first call and shared afterwards; the parent's info is obtained while it is
    // built.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.display.Shape", &DisplayObject::staticClassInfo());
        runtime::ClassBuilder<Shape>(i).property("graphics", &Shape::get_graphics).constructor<>();
        return i;
    }();
    return info;
}

void Shape::construct() {
    DisplayObject::construct();
    graphics_ = runtime::make<Graphics>();
}

geom::Rectangle Shape::contentBounds() const {
    return graphics_ ? graphics_->bounds() : geom::Rectangle();
}

void Shape::renderContent(render::Renderer& renderer, const geom::Matrix& world,
                          const geom::ColorTransform& color, BlendMode blend) {
    if (graphics_) renderer.drawGraphics(*graphics_, world, color, blend);
}

}  // namespace platform::display
