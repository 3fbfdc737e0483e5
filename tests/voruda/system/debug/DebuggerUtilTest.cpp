/*
 * Checks the helpers that set up the debugger's text fields, called directly and by name through
 * reflection. A new field from createTextField and an existing one given to initTextField must end
 * with the same settings, and the ARGB colour is split between the text format and the field's
 * opacity. The calls by name rely on the fixture having registered the engine's classes.
 */
#include "voruda/system/debug/DebuggerUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/system/debug/DebuggerFixture.h"

using platform::text::TextField;
using runtime::Ref;
using runtime::Value;
using voruda::system::debug::DebuggerUtil;

namespace {

using DebuggerUtilTest = testsupport::DebuggerFixture;

TEST_F(DebuggerUtilTest, TextFieldsTakeTheFontSizeColourAndOpacity) {
    struct Case {
        const char* what;
        Ref<TextField> field;
        double x, y;
        // The colour without its alpha byte, which goes to the field's opacity as a share of 255:
        // 0x80FF0000 gives 0xFF0000 and 128 / 255.
        uint32_t rgb;
        double size, alpha;
    };
    // Starts with the flags opposite to the expected ones, so the last case proves that
    // initTextField turns them off and does not merely rely on a new field's defaults.
    auto prepared = runtime::make<TextField>();
    prepared->set_multiline(true);
    prepared->set_wordWrap(true);
    prepared->set_selectable(true);
    // An alpha of 0 has to stay 0: 0x00123456 makes an invisible field and is not taken for a
    // colour without alpha.
    const std::vector<Case> cases = {
        {"defaults", DebuggerUtil::createTextField(), 0, 0, 0xFFFFFF, 12, 1},
        {"half red", DebuggerUtil::createTextField(4, -1, 0x80FF0000u, 9), 4, -1, 0xFF0000, 9, 128.0 / 255},
        {"alpha 0", DebuggerUtil::createTextField(0, 0, 0x00123456u), 0, 0, 0x123456, 12, 0},
        {"an existing field", DebuggerUtil::initTextField(prepared, 7, 8, 0xFF5A96FAu, 16), 7, 8, 0x5A96FA, 16, 1},
    };
    // The helper hands back the very field it was given, not a copy.
    EXPECT_EQ(cases[3].field, prepared);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& f = *c.field;
        EXPECT_DOUBLE_EQ(f.get_x(), c.x);
        EXPECT_DOUBLE_EQ(f.get_y(), c.y);
        EXPECT_FALSE(f.get_multiline());
        EXPECT_FALSE(f.get_wordWrap());
        EXPECT_TRUE(f.get_embedFonts());
        EXPECT_FALSE(f.get_selectable());
        EXPECT_EQ(f.get_autoSize(), platform::text::TextFieldAutoSize::LEFT);
        EXPECT_DOUBLE_EQ(f.get_alpha(), c.alpha);
        auto format = f.get_defaultTextFormat();
        EXPECT_EQ(format->font, std::optional<std::string>("Debug Sans"));
        EXPECT_EQ(format->size, std::optional<double>(c.size));
        EXPECT_EQ(format->color, std::optional<uint32_t>(c.rgb));
    }
    // The field grows to the right with the text set afterwards.
    auto field = DebuggerUtil::createTextField();
    field->set_text("Debugger");
    EXPECT_GT(field->get_width(), 20);
    EXPECT_DOUBLE_EQ(field->get_x(), 0);
}

TEST_F(DebuggerUtilTest, FixSizeReturnsItsArgumentAndTheOperationsAreReachableByName) {
    auto bitmap = runtime::make<platform::display::BitmapData>(3, 4);
    EXPECT_EQ(DebuggerUtil::fixSize(bitmap), bitmap);
    // Null passes straight through.
    EXPECT_EQ(DebuggerUtil::fixSize(nullptr), nullptr);
    const Value cls(&runtime::ClassRegistry::require("voruda.system.debug.DebuggerUtil"));
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "fixSize", {Value(bitmap)}).as<platform::display::BitmapData>(),
              bitmap);
    // Only x is given, so the call by name has to fill in the other defaults itself.
    auto byName = runtime::Reflect::callMethod(cls, "createTextField", {Value(3)}).as<TextField>();
    ASSERT_NE(byName, nullptr);
    EXPECT_DOUBLE_EQ(byName->get_x(), 3);
    EXPECT_DOUBLE_EQ(byName->get_alpha(), 1);  // omitted colour: opaque white
    EXPECT_EQ(byName->get_defaultTextFormat()->size, std::optional<double>(12));
    // As a signed 32-bit number 0x80FF0000 is negative; the helper must still read the same bits,
    // with 0x80 as the alpha. The field made above is set up a second time, and its old size and
    // opacity are replaced.
    auto red = runtime::Reflect::callMethod(cls, "initTextField", {Value(byName), Value(1), Value(2),
                                                                  Value(int32_t(0x80FF0000u)), Value(10)})
                   .as<TextField>();
    EXPECT_EQ(red, byName);
    EXPECT_DOUBLE_EQ(red->get_alpha(), 128.0 / 255);
    EXPECT_EQ(red->get_defaultTextFormat()->color, std::optional<uint32_t>(0xFF0000));
}

}  // namespace
