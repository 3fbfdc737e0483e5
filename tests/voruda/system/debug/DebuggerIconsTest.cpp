/*
 * Makes each of the debugger's embedded pictures by its registered class name and checks the
 * resource behind it, its size and its pixels. One table of names and sizes drives both the
 * resource check and a rendered strip of all the icons. The lookups by name work because the
 * fixture registers the embedded resources and the engine's classes before each test. One test
 * changes a class's static resource name and has to put it back, since later constructions of that
 * class read it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "runtime/Resources.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/system/debug/DebuggerFixture.h"
#include "voruda/system/debug/GraphicCloseButton.h"

using platform::display::BitmapData;
using runtime::Ref;
using runtime::Value;

namespace {

struct DebuggerIcon {
    const char* name;
    // Side of the square picture in pixels; the width and the height are both compared with it.
    int32_t size;
};

// The last entry matters: TheIconsSideBySide samples it as the emblem and counts back by its size
// of 12, so new icons belong above it.
const std::vector<DebuggerIcon> kDebuggerIcons = {
    {"voruda.system.debug.stats._Stats.GraphicMaximizeButton", 10},
    {"voruda.system.debug.stats._Stats.GraphicMinimizeButton", 10},
    {"voruda.system.debug.interaction.tools.GraphicCursorCross", 11},
    {"voruda.system.debug.interaction.tools.GraphicMoverTool", 11},
    {"voruda.system.debug.interaction.tools.GraphicEraserTool", 11},
    {"voruda.system.debug._Window.GraphicWindowHandle", 10},
    {"voruda.system.debug.GraphicInteractive", 11},
    {"voruda.system.debug.GraphicCloseButton", 8},
    {"voruda.system.debug.GraphicArrowRight", 11},
    {"voruda.system.debug.GraphicArrowLeft", 11},
    {"voruda.system.debug.GraphicConsole", 11},
    {"voruda.system.debug.GraphicBitmapLog", 11},
    {"voruda.system.debug.GraphicWatch", 11},
    {"voruda.system.debug.GraphicStats", 11},
    {"voruda.system.debug.GraphicLog", 11},
    {"voruda.system.debug._VorDebugger.GraphicDrawDebug", 11},
    {"voruda.system.debug._VorDebugger.GraphicVoruda", 12},
};

class DebuggerIconsTest : public testsupport::DebuggerFixture {
protected:
    // Creating through the registry takes a run-time argument list, so one helper serves every
    // class in the table and any number of arguments.
    static Ref<BitmapData> icon(const DebuggerIcon& i, runtime::Values args) {
        return runtime::cast<BitmapData>(runtime::ClassRegistry::require(i.name).create(args));
    }
    // Counts the pixels whose alpha byte is not zero, so a faint edge pixel counts as much as a
    // solid one.
    static int32_t opaquePixels(const BitmapData& b) {
        int32_t n = 0;
        for (int32_t y = 0; y < b.get_height(); ++y)
            for (int32_t x = 0; x < b.get_width(); ++x) n += (b.getPixel32(x, y) >> 24) != 0;
        return n;
    }
};

TEST_F(DebuggerIconsTest, EveryIconHasItsResourceAndDecodesAtItsSize) {
    for (const auto& i : kDebuggerIcons) {
        SCOPED_TRACE(i.name);
        const Value cls(&runtime::ClassRegistry::require(i.name));
        std::string resource = runtime::Reflect::field(cls, "resourceName").asString();
        std::string expected = std::string("__ASSET__:bitmap_") + i.name;
        // Only dots change and underscores stay, so "debug._Window.GraphicWindowHandle" ends as
        // "debug__Window_GraphicWindowHandle" with a double underscore.
        for (auto& ch : expected) ch = ch == '.' ? '_' : ch;
        EXPECT_EQ(resource, expected);
        EXPECT_FALSE(runtime::Resources::find(resource).empty());
        // A zero size, a wrong size, no arguments and an opaque green fill must all give the
        // table's size: the embedded picture wins over the constructor's arguments.
        for (const runtime::Values& args : {runtime::Values{Value(0), Value(0)}, runtime::Values{Value(30), Value(40)},
                                            runtime::Values{}, runtime::Values{Value(5), Value(5), Value(false),
                                                                               Value(int32_t(0xFF00FF00u))}}) {
            auto bitmap = icon(i, args);
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->get_width(), i.size);
            EXPECT_EQ(bitmap->get_height(), i.size);
            if (!bitmap->get_transparent()) continue;  // an opaque bitmap reads every pixel as opaque
            EXPECT_GT(opaquePixels(*bitmap), 4);
            EXPECT_LT(opaquePixels(*bitmap), i.size * i.size);  // on transparent ground
        }
    }
}

// Without its resource the class falls back on its arguments: 0 × 0 stays empty, and 3 × 2 is
// filled with the given colour.
TEST_F(DebuggerIconsTest, AMissingResourceLeavesThePlainBitmap) {
    using voruda::system::debug::GraphicCloseButton;
    const Value cls(&GraphicCloseButton::staticClassInfo());
    std::string kept = GraphicCloseButton::resourceName;
    runtime::Reflect::setField(cls, "resourceName", Value("__ASSET__:bitmap_missing"));
    EXPECT_EQ(GraphicCloseButton::resourceName, "__ASSET__:bitmap_missing");
    auto empty = runtime::make<GraphicCloseButton>(0, 0);
    auto sized = runtime::make<GraphicCloseButton>(3, 2, true, 0xFF102030u);
    // Put back before the checks, because the last one builds another button and expects the real
    // picture, 8 pixels wide.
    GraphicCloseButton::resourceName = kept;
    EXPECT_EQ(empty->get_width(), 0);
    EXPECT_EQ(empty->get_height(), 0);
    EXPECT_EQ(sized->get_width(), 3);
    // (2, 1) is the last pixel of a 3 × 2 bitmap, so the fill reached the far corner.
    EXPECT_EQ(sized->getPixel32(2, 1), 0xFF102030u);
    EXPECT_EQ(runtime::make<GraphicCloseButton>(0, 0)->get_width(), 8);
}

// The seventeen icons side by side, four times their size, white ones over a dark grey.
TEST_F(DebuggerIconsTest, TheIconsSideBySide) {
    auto strip = runtime::make<platform::display::Sprite>();
    strip->set_scaleX(4);
    strip->set_scaleY(4);
    // Positions are in unscaled units with a gap of 2 before each icon; the strip's scale of 4
    // applies afterwards.
    double x = 2;
    for (const auto& i : kDebuggerIcons) {
        auto picture = runtime::make<platform::display::Bitmap>(icon(i, {Value(0), Value(0)}));
        picture->set_x(x);
        picture->set_y(2);
        strip->addChild(picture);
        x += i.size + 2;
    }
    stage()->set_color(0x303030);
    stage()->addChild(strip);
    auto picture = headless->render();
    writePng(*picture, "debugger-icons");
    // The emblem's green centre: the last icon, its middle pixel.
    double emblemX = 4 * (x - 12 - 2 + 6);
    // After the loop x is 218, past the last icon and its gap. Taking off 12 and 2 and adding 6
    // gives 210, or 840 on the stage; the extra 1 moves the sample inside the 4 × 4 block of that
    // one icon pixel.
    uint32_t centre = picture->getPixel32(int32_t(emblemX) + 1, 4 * (2 + 6) + 1);
    EXPECT_GT((centre >> 8) & 0xFF, 0x80u) << testsupport::hexColor(centre);
    EXPECT_LT((centre >> 16) & 0xFF, 0x80u) << testsupport::hexColor(centre);
}

}  // namespace
