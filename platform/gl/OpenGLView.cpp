#include "platform/gl/OpenGLView.h"

#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "runtime/ClassBuilder.h"

namespace platform::gl {

runtime::ClassInfo& OpenGLView::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.gl.OpenGLView", &display::DisplayObject::staticClassInfo());
        runtime::ClassBuilder<OpenGLView>(i).constructor<>();
        return i;
    }();
    return info;
}

void OpenGLView::construct() { display::DisplayObject::construct(); }

geom::Rectangle OpenGLView::viewRect() {
    auto stage = get_stage();
    if (!stage) return {};
    return {0, 0, double(stage->get_stageWidth()), double(stage->get_stageHeight())};
}

void OpenGLView::destroy() {
    render_ = nullptr;
    skipped_ = nullptr;
}

void OpenGLView::renderContent(render::Renderer& renderer, const geom::Matrix&, const geom::ColorTransform&,
                               display::BlendMode) {
    if (!renderer.drawsWithGl()) {
        // Held for the same reason as the render function below.
        if (SkippedFunction skipped = skipped_) skipped();
        return;
    }
    if (!render_) return;
    // The function may drop the view's last reference to itself (or the view): the call holds
    // its own copy. (A frame's draw list may run it once the walk is over.)
    renderer.runForeign([render = render_, rect = viewRect()] { render(rect); });
}

}  // namespace platform::gl
