#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/PixelAssert.h"
#include "tests/support/PngOutput.h"
#include "tests/voruda/addons/ui/RadioListScene.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"

namespace {

class RadioListSceneTest : public testsupport::ToolkitButtonFixture {};

// The radio group with its second radio checked and the scrolled list with both arrows on the
// headless stage (game scale 2), drawn through the camera by the CPU renderer. The frame goes to
// radio-list/scene.png under the test folder.
TEST_F(RadioListSceneTest, TheCheckedRadioAndBothArrowsShowInTheRenderedPixels) {
    auto scene = runtime::make<testsupport::RadioListSceneState>();
    voruda::VorG::switchState(scene);
    pointer(475, 265);
    step();
    step();
    const auto& list = scene->list;
    ASSERT_TRUE(list->hasThis(list->prevButton));
    ASSERT_TRUE(list->hasThis(list->nextButton));
    auto frame = headless->render();
    testsupport::writeTestPng(*frame, "radio-list", "scene");
    std::map<std::string, int> seen;
    for (const auto& p : testsupport::radioListScenePixels(*scene)) {
        ++seen[p.part];
        EXPECT_TRUE(testsupport::pixelNear(frame->getPixel32(p.x, p.y), p.argb, 0))
            << p.part << " " << p.x << "," << p.y << " " << testsupport::hexColor(frame->getPixel32(p.x, p.y));
    }
    for (const char* part : {"dot", "radio without dot", "block"}) EXPECT_GE(seen[part], 3) << part;
    auto at = [&](double x, double y) { return frame->getPixel32(static_cast<int32_t>(x * 2), static_cast<int32_t>(y * 2)); };
    // The checked radio's centre differs from the unchecked ones' at the same place.
    const double cx = 5.5, cy = 5.5;
    EXPECT_NE(at(scene->radio(1)->x + cx, scene->radio(1)->y + cy), at(scene->radio(0)->x + cx, scene->radio(0)->y + cy));
    EXPECT_EQ(at(scene->radio(0)->x + cx, scene->radio(0)->y + cy), at(scene->radio(2)->x + cx, scene->radio(2)->y + cy));
    // Both arrows draw something over the background.
    for (const auto& arrow : {list->prevButton, list->nextButton})
        EXPECT_NE(at(arrow->x + arrow->get_width() / 2, arrow->y + arrow->get_height() / 2),
                  testsupport::RadioListSceneState::kBackground);
}

}  // namespace
