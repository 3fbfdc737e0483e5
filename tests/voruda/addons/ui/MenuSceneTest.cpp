#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/PixelAssert.h"
#include "tests/support/PngOutput.h"
#include "tests/voruda/addons/ui/MenuScene.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUIText.h"

namespace {

class MenuSceneTest : public testsupport::ToolkitButtonFixture {};

// The tab menu with its selected tab in front of the panel and the two open drop-downs on the
// headless stage (game scale 2), drawn through the camera by the CPU renderer. The frame goes
// to menus/scene.png under the test folder.
TEST_F(MenuSceneTest, TheSelectedTabAndBothOpenPanelsShowInTheRenderedPixels) {
    auto scene = runtime::make<testsupport::MenuSceneState>();
    voruda::VorG::switchState(scene);
    pointer(475, 265);
    step();
    step();
    ASSERT_EQ(scene->tabs->get_selected_tab_id(), "two");
    ASSERT_FALSE(scene->down->dropsUp());
    ASSERT_TRUE(scene->up->dropsUp());
    auto frame = headless->render();
    testsupport::writeTestPng(*frame, "menus", "scene");
    std::map<std::string, int> seen;
    for (const auto& p : testsupport::menuScenePixels(*scene)) {
        ++seen[p.part];
        EXPECT_TRUE(testsupport::pixelNear(frame->getPixel32(p.x, p.y), p.argb, 0))
            << p.part << " " << p.x << "," << p.y << " " << testsupport::hexColor(frame->getPixel32(p.x, p.y));
    }
    for (const char* part : {"toggled tab over the panel", "panel over a tab", "shown page", "panel below", "panel above"})
        EXPECT_GE(seen[part], 6) << part;
    // The item labels and the header texts draw dark text (the items' labels keep the button's
    // 0x333333 until a state change gives them their black).
    for (const auto& menu : {scene->down, scene->up}) {
        EXPECT_GT(testsupport::menuSceneColourPixels(*frame, *menu->header->text, 0xFF000000u), 10);
        for (const auto& item : menu->list)
            EXPECT_GT(testsupport::menuSceneColourPixels(*frame, *item, 0xFF333333u, 16), 10);
    }
    // The upward panel ends where its header begins; the downward one starts below its header.
    EXPECT_EQ(scene->up->dropPanel->y + scene->up->dropPanel->get_height(), scene->up->header->y);
    EXPECT_EQ(scene->down->dropPanel->y, scene->down->header->y + 20);
}

}  // namespace
