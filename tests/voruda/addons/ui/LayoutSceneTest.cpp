/*
 * Checks a layout twice over: the positions and sizes its widgets report, then the colours they
 * leave in the rendered stage. One test places the widgets through direct calls on the layout, the
 * other through a loaded document. Both run a few frames, fetch the current state and hand its
 * layout and expected boxes to the same helper.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "tests/support/PngOutput.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/addons/ui/DocumentScene.h"
#include "tests/voruda/addons/ui/LayoutScene.h"

namespace {

// The layout's placed widgets on the headless stage, drawn through the camera by the CPU
// renderer.
class LayoutSceneTest : public testsupport::GameFixture {
protected:
    // Each box's widget where it should stand, and its colours in the rendered pixels.
    void expectBoxes(voruda::addons::ui::VorUI& ui, const std::vector<testsupport::LayoutSceneBox>& boxes) {
        for (const auto& box : boxes) {
            SCOPED_TRACE(box.name);
            auto widget = ui.getAsset(box.name);
            // A missing widget ends this helper at once, so nothing is rendered or written.
            ASSERT_TRUE(widget);
            EXPECT_EQ(widget->get_x(), box.x);
            EXPECT_EQ(widget->get_y(), box.y);
            EXPECT_EQ(widget->get_width(), box.w);
            EXPECT_EQ(widget->get_height(), box.h);
        }
        auto pixels = headless->render();
        // Later boxes win where they overlap: back's centre (240, 80) is sampled at stage (481,
        // 161) and must show badge's colour, as badge spans x 230 to 249 and y 70 to 89.
        for (const auto& p : testsupport::layoutScenePixels(boxes))
            EXPECT_TRUE(testsupport::pixelNear(pixels->getPixel32(p.x, p.y), p.argb)) << p.x << "," << p.y;
        // Colour mismatches above don't stop the helper, so a failing picture can still be written
        // out.
        if (const char* snapshot = std::getenv("VORUDA_TEST_SNAPSHOT")) testsupport::writePng(*pixels, snapshot);
    }
};

TEST_F(LayoutSceneTest, WidgetsStandWhereTheFormulasSay) {
    start(testsupport::LayoutSceneState::staticClassInfo());
    for (int i = 0; i < 3; ++i) frame(17);
    // The cast gives null if another state is current, which the assertion catches before the
    // dereference.
    auto* state = dynamic_cast<testsupport::LayoutSceneState*>(game->_state.get());
    ASSERT_NE(state, nullptr);
    expectBoxes(*state->ui, testsupport::LayoutSceneState::expectedBoxes());
}

// The same placements written in a screen's layout file.
TEST_F(LayoutSceneTest, ALoadedDocumentsWidgetsStandWhereTheFormulasSay) {
    testsupport::DocumentSceneState::registerLibrary();
    start(testsupport::DocumentSceneState::staticClassInfo());
    for (int i = 0; i < 3; ++i) frame(17);
    auto* state = dynamic_cast<testsupport::DocumentSceneState*>(game->_state.get());
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->_ui);
    expectBoxes(*state->_ui, testsupport::DocumentSceneState::expectedBoxes());
}

}  // namespace
