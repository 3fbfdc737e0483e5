/*
 * Renders the small widgets scene once and checks it two ways: exact colours at sampled points,
 * then a count of white pixels in each check box's label.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/PngOutput.h"
#include "tests/support/PixelAssert.h"
#include "tests/support/TestDir.h"
#include "tests/voruda/addons/ui/SmallWidgetsScene.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"

namespace {

class SmallWidgetsSceneTest : public testsupport::ToolkitButtonFixture {};

// Check boxes, lines, a tile test and a sprite button on the headless stage (game scale 2),
// drawn through the camera by the CPU renderer.
TEST_F(SmallWidgetsSceneTest, TheWidgetsShowInTheRenderedPixels) {
    auto scene = runtime::make<testsupport::SmallWidgetsSceneState>();
    voruda::VorG::switchState(scene);
    pointer(475, 265);
    step();
    step();
    // The helper picks its expected colour by this flag; were it false, both boxes would be
    // expected bare and no "mark" samples would exist.
    ASSERT_TRUE(scene->checked->checked);
    auto frame = headless->render();
    testsupport::writeTestPng(*frame, "small-widgets", "scene");
    std::map<std::string, int> seen;
    for (const auto& p : testsupport::smallWidgetsScenePixels(*scene)) {
        ++seen[p.part];
        EXPECT_TRUE(testsupport::pixelNear(frame->getPixel32(p.x, p.y), p.argb, 0))
            << p.part << " " << p.x << "," << p.y << " " << std::hex << frame->getPixel32(p.x, p.y);
    }
    // Check box samples exist only where the mark is opaque, so the loop above could pass without
    // testing any; a part never sampled counts 0 here. Each block and the skin supply exactly
    // three.
    for (const char* part : {"mark", "box without mark", "tile", "yellow block", "cyan block", "button skin"})
        EXPECT_GE(seen[part], 3) << part;
    EXPECT_GT(testsupport::smallWidgetsTextPixels(*frame, *scene->unchecked), 5);
    EXPECT_GT(testsupport::smallWidgetsTextPixels(*frame, *scene->checked), 5);
}

}  // namespace
