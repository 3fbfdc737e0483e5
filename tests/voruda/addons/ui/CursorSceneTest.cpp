#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/PixelAssert.h"
#include "tests/support/PngOutput.h"
#include "tests/voruda/addons/ui/CursorScene.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"

namespace {

class CursorSceneTest : public testsupport::ToolkitButtonFixture {};

// The finger beside a button, mirrored at the screen's left edge, and a grid, on the headless
// stage (game scale 2), drawn through the camera by the CPU renderer.
TEST_F(CursorSceneTest, TheFingersAndTheGridShowInTheRenderedPixels) {
    auto scene = runtime::make<testsupport::CursorSceneState>();
    voruda::VorG::switchState(scene);
    pointer(475, 265);
    step();
    step();
    ASSERT_TRUE(scene->beside->visible);
    EXPECT_EQ(scene->beside->x, 100 - 2 - 16);
    EXPECT_EQ(scene->beside->y, 60 + 2);
    EXPECT_FALSE(scene->beside->flipX);
    EXPECT_EQ(scene->mirrored->x, 20 + 2);
    EXPECT_TRUE(scene->mirrored->flipX);
    auto frame = headless->render();
    testsupport::writeTestPng(*frame, "cursor-scene", "scene");
    std::map<std::string, int> seen;
    for (const auto& p : testsupport::cursorScenePixels(*scene)) {
        ++seen[p.part];
        EXPECT_TRUE(testsupport::pixelNear(frame->getPixel32(p.x, p.y), p.argb, 0))
            << p.part << " " << p.x << "," << p.y << " " << std::hex << frame->getPixel32(p.x, p.y);
    }
    EXPECT_GE(seen["finger"], 20);
    EXPECT_EQ(seen["mirrored finger"], seen["finger"]);
    EXPECT_EQ(seen["grid cell"], 36);
}

}  // namespace
