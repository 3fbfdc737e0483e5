/*
 * Gives a display-list container a drawing surface of its own and two button-related flags. The
 * flags are only stored and handed back here, while contentBounds and renderContent override the
 * base class. The surface is returned by const reference, so callers can use it but not replace
 * it.
 */
#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform::display {

// A container with its own drawing surface, drawn below its children.
class Sprite : public DisplayObjectContainer {
    RUNTIME_CLASS(Sprite)
public:
    void construct();

    const runtime::Ref<Graphics>& get_graphics() const { return graphics_; }
    bool get_buttonMode() const { return buttonMode_; }
    bool set_buttonMode(bool v) { return buttonMode_ = v; }
    bool get_useHandCursor() const { return useHandCursor_; }
    bool set_useHandCursor(bool v) { return useHandCursor_ = v; }

    geom::Rectangle contentBounds() const override;

protected:
    void renderContent(render::Renderer& renderer, const geom::Matrix& world,
                       const geom::ColorTransform& color, BlendMode blend) override;

private:
    runtime::Ref<Graphics> graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
};

}  // namespace platform::display
