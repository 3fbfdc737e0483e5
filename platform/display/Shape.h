#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform::display {

// A display object that only draws: a Graphics and no children. It never receives mouse
// events itself; a hit on it goes to its nearest interactive ancestor.
class Shape : public DisplayObject {
    RUNTIME_CLASS(Shape)
public:
    void construct();

    const runtime::Ref<Graphics>& get_graphics() const { return graphics_; }

    geom::Rectangle contentBounds() const override;

protected:
    void renderContent(render::Renderer& renderer, const geom::Matrix& world,
                       const geom::ColorTransform& color, BlendMode blend) override;

private:
    runtime::Ref<Graphics> graphics_;
};

}  // namespace platform::display
