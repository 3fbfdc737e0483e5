/*
 * Checks that an OpenGL view on a stage drawn by a renderer without GL calls its skipped function
 * once for each drawing pass and leaves its render function alone, until destroy empties both.
 */
#include "platform/gl/OpenGLView.h"

#include <gtest/gtest.h>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/CpuRenderer.h"
#include "runtime/Ref.h"

namespace {

TEST(OpenGLViewTest, ARendererWithoutGlRunsTheSkippedFunctionInPlaceOfTheRenderFunction) {
    auto stage = runtime::make<platform::display::Stage>(40, 30);
    auto view = runtime::make<platform::gl::OpenGLView>();
    int rendered = 0;
    int skipped = 0;
    view->set_render([&rendered](const platform::geom::Rectangle&) { ++rendered; });
    view->set_skipped([&skipped] { ++skipped; });
    stage->addChild(view);
    auto picture = runtime::make<platform::display::BitmapData>(40, 30, false, 0xFF000000u);
    // The renderer draws into the picture, which has the stage's size of 40 by 30; two passes over
    // it bring the skipped count to 2.
    platform::render::CpuRenderer renderer(*picture);
    stage->renderTo(renderer);
    stage->renderTo(renderer);
    EXPECT_EQ(rendered, 0);
    EXPECT_EQ(skipped, 2);

    // destroy drops both functions; the view stays on the stage and is skipped silently.
    view->destroy();
    EXPECT_FALSE(view->get_render());
    EXPECT_FALSE(view->get_skipped());
    stage->renderTo(renderer);
    EXPECT_EQ(skipped, 2);
}

}  // namespace
