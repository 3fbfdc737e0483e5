/*
 * Draws a game state holding seven progress bars on a headless stage and compares the picture, at
 * sampled pixels, with colours read from the bars' own cached images. The fixture supplies the
 * stage, the clock and the frame stepping.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/PngOutput.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/addons/ui/BarScene.h"
#include "voruda/VorG.h"

namespace {

// The bars on the headless stage, drawn through the camera by the CPU renderer.
class BarSceneTest : public testsupport::GameFixture {};

TEST_F(BarSceneTest, BarsAtThirtyPercentShowThroughTheCamera) {
    game = runtime::make<voruda::VorGame>(480, 270, &testsupport::BarSceneState::staticClassInfo(), 1.0, 60, 60,
                                          true, false);
    game->getTimer = [this] { return now; };
    platform::Lib::get_current()->addChild(game);
    // Parks the pointer near the lower right corner of the 960 × 540 stage, clear of the bars,
    // which end at stage x 300.
    headless->mouseMove(950, 530);
    for (int i = 0; i < 3; ++i) frame(17);
    auto* state = dynamic_cast<testsupport::BarSceneState*>(game->_state.get());
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->bars.size(), 7u);
    // The picture fill is the striped picture itself, clipped to 36 of its 120 pixels.
    EXPECT_EQ(*state->bars.back().bar->frontFrames->get_parent()->key, testsupport::BarSceneState::kBarScenePicture);

    auto pixels = headless->render();
    if (const char* snapshot = std::getenv("VORUDA_TEST_SNAPSHOT")) testsupport::writePng(*pixels, snapshot);
    int differing = 0;
    for (const auto& p : testsupport::barScenePixels(*state)) {
        bool near = testsupport::pixelNear(pixels->getPixel32(p.x, p.y), p.argb, 1);
        differing += !near;
        // Only the first nine places are named, while differing goes on counting, so the last
        // check reports the full number.
        if (!near && differing < 10) ADD_FAILURE() << p.x << "," << p.y << " " << testsupport::hexColor(p.argb);
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
