/*
 * Gives a container a Graphics of its own and describes the class to the runtime, including its
 * button properties. This code measures and draws only that Graphics; it does not handle children
 * here.
 */
#include "platform/display/Sprite.h"

#include "platform/render/Renderer.h"
#include "runtime/ClassBuilder.h"

namespace platform::display {

runtime::ClassInfo& Sprite::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.display.Sprite", &DisplayObjectContainer::staticClassInfo());
        runtime::ClassBuilder<Sprite>(i)
            .property("graphics", &Sprite::get_graphics)
            .property("buttonMode", &Sprite::get_buttonMode, &Sprite::set_buttonMode)
            .property("useHandCursor", &Sprite::get_useHandCursor, &Sprite::set_useHandCursor)
            .constructor<>();
        return i;
    }();
    return info;
}

void Sprite::construct() {
    DisplayObjectContainer::construct();
    // Made after the base has been constructed. Before this the reference may be null, which is
    // why contentBounds and renderContent test it.
    graphics_ = runtime::make<Graphics>();
}

geom::Rectangle Sprite::contentBounds() const {
    return graphics_ ? graphics_->bounds() : geom::Rectangle();
}

void Sprite::renderContent(render::Renderer& renderer, const geom::Matrix& world,
                           const geom::ColorTransform& color, BlendMode blend) {
    if (graphics_) renderer.drawGraphics(*graphics_, world, color, blend);
}

}  // namespace platform::display
