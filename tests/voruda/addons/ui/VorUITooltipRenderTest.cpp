#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "tests/support/PixelAssert.h"
#include "tests/support/TestDir.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "tests/voruda/addons/ui/TooltipScene.h"
#include "voruda/VorG.h"

namespace {

class VorUITooltipRenderTest : public testsupport::ToolkitButtonFixture {};

// The default tooltip next to a button on the headless stage (game scale 2): the pale field in
// its black border, and a pale arrow in a black outline pointing at the button.
TEST_F(VorUITooltipRenderTest, TheDefaultTooltipInTheRenderedPixels) {
    auto scene = runtime::make<testsupport::TooltipSceneState>();
    voruda::VorG::switchState(scene);
    step();
    step();
    ASSERT_TRUE(scene->manager && scene->manager->isVisible());
    const auto& tip = *scene->manager->tooltip;
    EXPECT_EQ(tip._arrow->x + tip._arrow->get_width(), 200);
    auto frame = headless->render();
    auto png = frame->encodePng();
    std::ofstream(testsupport::makeTestDir("tooltip-render") + "/tooltip.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::map<std::string, int> seen;
    for (const auto& p : testsupport::tooltipScenePixels(*scene)) {
        ++seen[p.part];
        EXPECT_TRUE(testsupport::pixelNear(frame->getPixel32(p.x, p.y), p.argb, p.tolerance))
            << p.part << " " << p.x << "," << p.y << " " << std::hex << frame->getPixel32(p.x, p.y);
    }
    for (const char* part : {"field", "border", "arrow"}) EXPECT_GE(seen[part], 3) << part;
    EXPECT_GE(seen["outline"] + seen["outline edge"], 3);
}

}  // namespace
