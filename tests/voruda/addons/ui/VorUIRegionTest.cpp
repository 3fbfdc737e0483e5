/*
 * Checks the size rules of a region that draws nothing: creation raises width and height to at
 * least 1, while `resize` stores what it is given. The table builds regions by class name; the
 * second half works on one object through two interfaces and reflection, so a change made by one
 * route must be visible by another.
 */
#include "voruda/addons/ui/VorUIRegion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/graphics/VorGraphic.h"

using runtime::make;
using runtime::Value;
using voruda::addons::ui::VorUIRegion;

namespace {

class VorUIRegionTest : public testsupport::ToolkitImageFixture {};

TEST_F(VorUIRegionTest, SizeClampedWhenMadeAndTakenAsItIsByResize) {
    voruda::addons::registerToolkitClasses();
    const auto* cls = runtime::ClassRegistry::find("voruda.addons.ui.VorUIRegion");
    ASSERT_NE(cls, nullptr);
    struct Case {
        std::string what;
        runtime::Values args;
        double x, y, width, height;
    };
    // The lower bound is 1, not 0, so 0.5 is raised as well as 0 and -3. Each side is treated
    // alone, as 40 stays beside the raised 0.5, and 12.5 shows that sizes are not rounded.
    const std::vector<Case> cases = {
        {"defaults", {}, 0, 0, 16, 16},
        {"given", {Value(3), Value(4), Value(30), Value(12.5)}, 3, 4, 30, 12.5},
        {"0 and -3 become 1", {Value(1), Value(2), Value(0), Value(-3)}, 1, 2, 1, 1},
        {"below 1 on one side", {Value(0), Value(0), Value(40), Value(0.5)}, 0, 0, 40, 1},
    };
    for (const auto& c : cases) {
        auto region = runtime::cast<VorUIRegion>(cls->create(c.args));
        ASSERT_TRUE(region) << c.what;
        EXPECT_EQ(region->x, c.x) << c.what;
        EXPECT_EQ(region->y, c.y) << c.what;
        EXPECT_EQ(region->get_width(), c.width) << c.what;
        EXPECT_EQ(region->get_height(), c.height) << c.what;
        EXPECT_TRUE(region->broadcastToVorUI) << c.what;
        // One transparent pixel: nothing of the region shows.
        ASSERT_TRUE(region->graphic) << c.what;
        // The bitmap stays 1 by 1 even for the region of 30 by 12.5, so the size does not come
        // from its pixels.
        EXPECT_EQ(region->graphic->bitmap->get_width(), 1) << c.what;
        EXPECT_EQ(region->graphic->bitmap->get_height(), 1) << c.what;
        EXPECT_EQ(region->graphic->bitmap->getPixel32(0, 0), 0u) << c.what;
        region->destroy();
    }

    // Through the resizable interface, without a lower bound.
    auto region = make<VorUIRegion>(0, 0, 0, -3);
    voruda::addons::ui::interfaces::IResizable& resizable = *region;
    resizable.resize(0, -3);
    EXPECT_EQ(region->get_width(), 0);
    EXPECT_EQ(region->get_height(), -3);
    voruda::addons::ui::interfaces::IVorUIWidget& widget = *region;
    widget.set_name("screen");
    EXPECT_EQ(runtime::Reflect::field(Value(std::static_pointer_cast<runtime::Object>(region)), "name").asString(),
              "screen");
    // The reverse direction: a call made by name is read back through the widget interface.
    runtime::Reflect::callMethod(Value(std::static_pointer_cast<runtime::Object>(region)), "resize",
                                 {Value(20), Value(10)});
    EXPECT_EQ(widget.get_width(), 20);
    EXPECT_EQ(widget.get_height(), 10);
    region->destroy();
}

}  // namespace
