#pragma once

#include <functional>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Rectangle.h"

namespace platform::gl {

// A display object drawn by its own GL code: each time the window's GL renderer renders the
// display list, it calls the render function with the GL context current, at the view's
// place in display order, the renderer's batch flushed and its state put aside (no program,
// no arrays enabled, the framebuffer the frame draws into still bound). Renderers without GL
// (the CPU renderer) skip it.
class OpenGLView : public display::DisplayObject {
    RUNTIME_CLASS(OpenGLView)
public:
    using RenderFunction = std::function<void(const geom::Rectangle&)>;

    void construct();

    // Always true on this platform: the window renders with OpenGL.
    static bool isSupported() { return true; }

    const RenderFunction& get_render() const { return render_; }
    void set_render(RenderFunction render) { render_ = std::move(render); }

    // The view's rectangle (the stage's) passed to the render function.
    geom::Rectangle viewRect();

    void destroy() { render_ = nullptr; }

protected:
    void renderContent(render::Renderer& renderer, const geom::Matrix& world,
                       const geom::ColorTransform& color, display::BlendMode blend) override;

private:
    RenderFunction render_;
};

}  // namespace platform::gl
