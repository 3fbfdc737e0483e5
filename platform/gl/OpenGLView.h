#pragma once

#include <functional>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Rectangle.h"

namespace platform::gl {

// A display object drawn by its own GL code: each time the window's GL renderer renders the
// display list, it calls the render function with the GL context current, at the view's
// place in display order, the renderer's batch flushed and its state put aside (no program,
// no arrays enabled, the framebuffer the frame draws into still bound). Renderers without GL
// (the CPU renderer) skip it and run the skipped function instead, when one is set.
class OpenGLView : public display::DisplayObject {
    RUNTIME_CLASS(OpenGLView)
public:
    using RenderFunction = std::function<void(const geom::Rectangle&)>;
    using SkippedFunction = std::function<void()>;

    void construct();

    // Always true on this platform: the window renders with OpenGL.
    static bool isSupported() { return true; }

    const RenderFunction& get_render() const { return render_; }
    void set_render(RenderFunction render) { render_ = std::move(render); }
    // Run in place of the render function each time a renderer without GL meets the view.
    const SkippedFunction& get_skipped() const { return skipped_; }
    void set_skipped(SkippedFunction skipped) { skipped_ = std::move(skipped); }

    // The view's rectangle (the stage's) passed to the render function.
    geom::Rectangle viewRect();

    // Drops the render and skipped functions. Virtual: a view with GL objects of its own frees
    // them in its override, whichever type it is destroyed through.
    virtual void destroy();

protected:
    void renderContent(render::Renderer& renderer, const geom::Matrix& world,
                       const geom::ColorTransform& color, display::BlendMode blend) override;

private:
    RenderFunction render_;
    SkippedFunction skipped_;
};

}  // namespace platform::gl
