/*
 * Runs a game holding a tiled and a default nine-slice panel, renders it headlessly and checks a
 * grid of pixels against colours computed from the tiling source and the chrome panel's own
 * bitmap.
 */
#include <gtest/gtest.h>

#include "assets/EmbeddedResources.h"
#include "platform/assets/Assets.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/addons/ui/NineSliceScene.h"
#include "voruda/VorG.h"

namespace {

// The panels on the headless stage, drawn through the camera by the CPU renderer.
class NineSliceSceneTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        testsupport::ToolkitImageFixture::resetToolkit();
        assets::registerEmbeddedResources();
        platform::assets::Assets::registerLibrary("default", runtime::make<testsupport::EmbeddedImageLibrary>());
    }
    void TearDown() override {
        GameFixture::TearDown();
        testsupport::ToolkitImageFixture::resetToolkit();
    }
};

TEST_F(NineSliceSceneTest, TiledAndDefaultPanelsShowThroughTheCamera) {
    game = runtime::make<voruda::VorGame>(480, 270, &testsupport::NineSliceSceneState::staticClassInfo(), 1.0, 60,
                                          60, true, false);
    game->getTimer = [this] { return now; };
    platform::Lib::get_current()->addChild(game);
    headless->mouseMove(950, 530);
    for (int i = 0; i < 3; ++i) frame(17);
    // The game builds the state from its class info, so the test fetches it back only after frames
    // have run.
    auto* state = dynamic_cast<testsupport::NineSliceSceneState*>(game->_state.get());
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->chrome->graphic);
    // The scene passes an empty graphic, so this key shows the default chrome image was chosen,
    // cut for the panel's 100 × 40 size.
    EXPECT_EQ(*state->chrome->graphic->key, "voruda/voruda-ui/img/chrome.png_4,4,7,7_100x40_0_false");

    auto pixels = headless->render();
    // One step per channel is allowed for rounding where translucent corners blend over black.
    for (const auto& p : testsupport::nineSliceScenePixels(*state))
        EXPECT_TRUE(testsupport::pixelNear(pixels->getPixel32(p.x, p.y), p.argb, 1)) << p.x << "," << p.y;
}

}  // namespace
