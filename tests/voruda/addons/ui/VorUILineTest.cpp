/*
 * Tests the toolkit's line, which stores an axis, a length and a thickness and derives its width
 * and height from them. One test drives a single line through a chain of changes, made directly
 * and by name, and checks the box, scale and offset after each. The other makes two lines, one
 * through the class registry, and checks that they share one white 2 × 2 image and differ only in
 * tint. The toolkit classes must be registered before anything is set or created by name.
 */
#include "voruda/addons/ui/VorUILine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EnumInfo.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/graphics/VorGraphic.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::LineAxis;
using voruda::addons::ui::VorUILine;

namespace {

class VorUILineTest : public testsupport::ToolkitImageFixture {};

// Builds the axis as the enum value that access by name takes, in place of the C++ enumerator.
Value lineAxisValue(const char* name) {
    return Value(voruda::addons::ui::enumInfoOf(LineAxis{}).create(name));
}

TEST_F(VorUILineTest, AxisLengthAndThicknessLayTheLineOut) {
    voruda::addons::registerToolkitClasses();
    auto line = make<VorUILine>(10, 20, LineAxis::HORIZONTAL, 100, 2, voruda::util::VorColor(0xFFFF0000u));
    // Refers to the same object as `line`, so a change made by name shows in the checks on `line`.
    Value byName(std::static_pointer_cast<runtime::Object>(line));
    struct Case {
        std::string what;
        std::function<void()> change;
        double length, thickness, width, height;
    };
    // The rows run in order on one line, each starting from what the row before left. A new axis
    // keeps length and thickness and swaps the box: 100 and 2 give 100 × 2 lying, 2 × 100 upright.
    // resize takes the box instead, so 50 × 3 on an upright line stores thickness 50 and length 3.
    const std::vector<Case> cases = {
        {"made horizontal", [] {}, 100, 2, 100, 2},
        {"set_axis vertical", [&] { line->set_axis(LineAxis::VERTICAL); }, 100, 2, 2, 100},
        {"resize of a vertical line", [&] { line->resize(50, 3); }, 3, 50, 50, 3},
        {"an absent axis lies vertical", [&] { line->set_axis(std::nullopt); }, 3, 50, 50, 3},
        {"axis by name", [&] { runtime::Reflect::setProperty(byName, "axis", lineAxisValue("HORIZONTAL")); }, 3, 50,
         3, 50},
        {"length by name", [&] { runtime::Reflect::setProperty(byName, "length", Value(40)); }, 40, 50, 40, 50},
        {"thickness by name", [&] { runtime::Reflect::setProperty(byName, "thickness", Value(4)); }, 40, 4, 40, 4},
        {"resize of a horizontal line", [&] { line->resize(60, 5); }, 60, 5, 60, 5},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(line->length, c.length) << c.what;
        EXPECT_EQ(line->thickness, c.thickness) << c.what;
        EXPECT_EQ(line->get_width(), c.width) << c.what;
        EXPECT_EQ(line->get_height(), c.height) << c.what;
        // The 2 × 2 image scaled by half the size, its top-left corner on the position.
        EXPECT_EQ(line->scale->x, c.width * 0.5) << c.what;
        EXPECT_EQ(line->scale->y, c.height * 0.5) << c.what;
        // For the first row, 100 × 2, this means a scale of 50 and 1 and an offset of -49 and 0.
        // The offset makes up for the scaling, so x and y never have to move.
        EXPECT_EQ(line->offset->x, -0.5 * (c.width - 2)) << c.what;
        EXPECT_EQ(line->offset->y, -0.5 * (c.height - 2)) << c.what;
        EXPECT_EQ(line->x, 10) << c.what;
        EXPECT_EQ(line->y, 20) << c.what;
    }
    EXPECT_EQ(runtime::Reflect::getProperty(byName, "axis").toString(), "HORIZONTAL");
    line->destroy();
}

TEST_F(VorUILineTest, LinesShareOneWhiteGraphicTintedByTheirColours) {
    voruda::addons::registerToolkitClasses();
    auto red = make<VorUILine>(0, 0, LineAxis::HORIZONTAL, 30, 1, voruda::util::VorColor(0xFFFF0000u));
    const auto* cls = runtime::ClassRegistry::find("voruda.addons.ui.VorUILine");
    ASSERT_NE(cls, nullptr);
    // The colour is passed as a signed number, negative here because its top bit is set; the same
    // bits must come back as blue.
    auto blue = runtime::cast<VorUILine>(cls->create({Value(5), Value(6), lineAxisValue("VERTICAL"), Value(12),
                                                      Value(3), Value(static_cast<int32_t>(0xFF0000FFu))}));
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->axis, LineAxis::VERTICAL);
    EXPECT_EQ(blue->get_width(), 3);
    EXPECT_EQ(blue->get_height(), 12);
    EXPECT_EQ(blue->x, 5);
    ASSERT_TRUE(red->graphic);
    EXPECT_EQ(blue->graphic, red->graphic);
    // One use for each line: a higher count would mean that a line took the image twice, a lower
    // one that a line uses it uncounted.
    EXPECT_EQ(red->graphic->get_useCount(), 2);
    auto& pixels = *red->graphic->bitmap;
    EXPECT_EQ(pixels.get_width(), 2);
    EXPECT_EQ(pixels.get_height(), 2);
    // The image must be pure white, or the tint would not come out as the line's exact colour.
    for (int py = 0; py < 2; ++py)
        for (int px = 0; px < 2; ++px) EXPECT_EQ(pixels.getPixel32(px, py), 0xFFFFFFFFu);
    EXPECT_EQ(red->color, voruda::util::VorColor(0xFFFF0000u));
    EXPECT_EQ(blue->color, voruda::util::VorColor(0xFF0000FFu));
    EXPECT_NE(runtime::ClassRegistry::findEnum("voruda.addons.ui.LineAxis"), nullptr);
    red->destroy();
    blue->destroy();
}

}  // namespace
