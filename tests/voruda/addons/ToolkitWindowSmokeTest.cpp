#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/assets/Assets.h"
#include "platform/display/Stage.h"
#include "tests/support/EngineWindowFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/addons/ui/NineSliceScene.h"
#include "voruda/VorG.h"

using voruda::VorG;

namespace {

// The toolkit's scenes in a real 960 × 540 window drawn by the GL renderer: the same pixels as
// on the headless stage.
class ToolkitWindowSmokeTest : public testsupport::EngineWindowFixture {
protected:
    void SetUp() override {
        EngineWindowFixture::SetUp();
        if (IsSkipped()) return;
        testsupport::ToolkitImageFixture::resetToolkit();
        platform::assets::Assets::registerLibrary("default", runtime::make<testsupport::EmbeddedImageLibrary>());
    }
    void TearDown() override {
        EngineWindowFixture::TearDown();
        testsupport::ToolkitImageFixture::resetToolkit();
    }
};

}  // namespace

TEST_F(ToolkitWindowSmokeTest, NineSlicePanels) {
    startGame(testsupport::NineSliceSceneState::staticClassInfo());
    VorG::autoPause = false;
    for (int i = 0; i < 3; ++i) {
        window_->stage()->onMouseMove(950, 530);
        ASSERT_TRUE(pass());
    }
    auto* state = dynamic_cast<testsupport::NineSliceSceneState*>(game_->_state.get());
    ASSERT_NE(state, nullptr);
    auto pictures = renderBoth();
    for (const auto& p : testsupport::nineSliceScenePixels(*state)) {
        EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(p.x, p.y), p.argb, 2)) << p.x << "," << p.y;
        EXPECT_TRUE(testsupport::pixelNear(pictures.cpu->getPixel32(p.x, p.y), p.argb, 1)) << p.x << "," << p.y;
    }
    if (const char* snapshot = std::getenv("VORUDA_TEST_SNAPSHOT")) {
        auto png = pictures.gl->encodePng();
        std::ofstream(snapshot, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                        static_cast<std::streamsize>(png.size()));
    }
}
