#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/PngOutput.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/addons/ui/LayoutScene.h"

namespace {

// The layout's placed widgets on the headless stage, drawn through the camera by the CPU
// renderer.
class LayoutSceneTest : public testsupport::GameFixture {};

TEST_F(LayoutSceneTest, WidgetsStandWhereTheFormulasSay) {
    start(testsupport::LayoutSceneState::staticClassInfo());
    for (int i = 0; i < 3; ++i) frame(17);
    auto* state = dynamic_cast<testsupport::LayoutSceneState*>(game->_state.get());
    ASSERT_NE(state, nullptr);
    for (const auto& box : testsupport::LayoutSceneState::expectedBoxes()) {
        SCOPED_TRACE(box.name);
        auto widget = state->ui->getAsset(box.name);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->get_x(), box.x);
        EXPECT_EQ(widget->get_y(), box.y);
        EXPECT_EQ(widget->get_width(), box.w);
        EXPECT_EQ(widget->get_height(), box.h);
    }

    auto pixels = headless->render();
    for (const auto& p : testsupport::layoutScenePixels())
        EXPECT_TRUE(testsupport::pixelNear(pixels->getPixel32(p.x, p.y), p.argb)) << p.x << "," << p.y;
    if (const char* snapshot = std::getenv("VORUDA_TEST_SNAPSHOT")) testsupport::writePng(*pixels, snapshot);
}

}  // namespace
