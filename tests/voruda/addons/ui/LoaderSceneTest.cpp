#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "tests/support/PixelAssert.h"
#include "tests/support/PngOutput.h"
#include "tests/voruda/addons/ui/LoaderScene.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorG.h"

namespace {

class LoaderSceneTest : public testsupport::UIStateFixture {};

// A screen's layout file of a sprite with a scale child, a nine-slice, a box, a line, a tile
// test, a bar and two texts, loaded by the screen, on the headless stage (game scale 2) through
// the CPU renderer.
TEST_F(LoaderSceneTest, TheLoadedWidgetsShowInTheRenderedPixels) {
    using S = testsupport::LoaderSceneState;
    S::addLayoutTo(*layouts);
    auto scene = runtime::make<S>();
    voruda::VorG::switchState(scene);
    pointer(475, 265);
    step();
    step();
    ASSERT_TRUE(scene->_ui);
    EXPECT_NE(std::find(layouts->lookups.begin(), layouts->lookups.end(), S::kPath), layouts->lookups.end());
    // Each element made, registered under its name and a member of the screen's layout.
    auto members = scene->_ui->get_members();
    ASSERT_TRUE(members);
    for (const char* name : S::kNames) {
        auto widget = scene->widget<voruda::VorSprite>(name);
        ASSERT_TRUE(widget) << name;
        EXPECT_TRUE(std::any_of(members->begin(), members->end(), [&](const auto& m) { return m.get() == widget.get(); }))
            << name;
    }
    auto frame = headless->render();
    testsupport::writeTestPng(*frame, "loader-scene", "scene");
    std::map<std::string, int> seen;
    for (const auto& p : testsupport::loaderScenePixels(*scene)) {
        ++seen[p.part];
        EXPECT_TRUE(testsupport::pixelNear(frame->getPixel32(p.x, p.y), p.argb, 0))
            << p.part << " " << p.x << "," << p.y << " " << std::hex << frame->getPixel32(p.x, p.y);
    }
    for (const char* part : {"scaled sprite", "nine-slice", "frame", "inside the frame", "line", "tile", "bar filled",
                             "bar empty"})
        EXPECT_GE(seen[part], 3) << part;
    auto swatch = scene->widget<voruda::VorSprite>("swatch");
    EXPECT_EQ(swatch->get_width(), 32);
    auto plain = scene->widget<voruda::VorSprite>("plain");
    auto outlined = scene->widget<voruda::VorSprite>("outlined");
    EXPECT_GT(testsupport::loaderSceneTextPixels(*frame, *plain, 0xFFFFFFFFu), 20);
    EXPECT_EQ(testsupport::loaderSceneTextPixels(*frame, *plain, S::kMagenta), 0);
    EXPECT_GT(testsupport::loaderSceneTextPixels(*frame, *outlined, S::kMagenta), 20);
    EXPECT_GT(testsupport::loaderSceneTextPixels(*frame, *outlined, 0xFFFFFFFFu), 5);
}

}  // namespace
