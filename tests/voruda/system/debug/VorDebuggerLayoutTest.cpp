/*
 * Checks that the debugger's layout enumeration resolves by name and by index through its run-time
 * information, and that bad lookups fail with the exact error text. The information is reached
 * both from the class registry and from a C++ value, and the two routes must meet in one object.
 * The last test makes the debugger itself by its registered name.
 */
#include "voruda/system/debug/VorDebuggerLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EnumInfo.h"
#include "runtime/Exception.h"
#include "tests/voruda/system/debug/DebuggerFixture.h"
#include "voruda/system/debug/VorDebugger.h"

using voruda::system::debug::VorDebuggerLayout;

namespace {

using VorDebuggerLayoutTest = testsupport::DebuggerFixture;

// Runs f and returns the text of the runtime::Exception it throws, or "no error" when it returns
// normally, so a missing failure shows up as a plain text mismatch.
std::string debuggerLayoutError(const std::function<void()>& f) {
    try {
        f();
    } catch (const runtime::Exception& e) {
        return e.text();
    }
    return "no error";
}

TEST_F(VorDebuggerLayoutTest, NamesAndIndicesResolveBothWays) {
    const auto& info = runtime::ClassRegistry::requireEnum("voruda.system.debug.VorDebuggerLayout");
    // Compares addresses: the registry and the C++ type share one description.
    ASSERT_EQ(&info, &enumInfoOf(VorDebuggerLayout{}));
    // The order is part of the check, because the position here is the expected index: TOP is
    // fourth and so has index 3.
    const std::vector<std::pair<std::string, VorDebuggerLayout>> names = {
        {"STANDARD", VorDebuggerLayout::STANDARD}, {"MICRO", VorDebuggerLayout::MICRO},
        {"BIG", VorDebuggerLayout::BIG},           {"TOP", VorDebuggerLayout::TOP},
        {"LEFT", VorDebuggerLayout::LEFT},         {"RIGHT", VorDebuggerLayout::RIGHT},
    };
    // Fails as soon as a layout is added or removed without changing the list above.
    ASSERT_EQ(info.constructors().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].first);
        auto byName = info.create(names[i].first);
        EXPECT_EQ(byName->index(), int(i));
        EXPECT_EQ(byName, info.createByIndex(int(i)));  // one shared value
        EXPECT_EQ(byName, runtime::enumValue(names[i].second));
        EXPECT_EQ(byName->name(), names[i].first);
        // The way back, from the run-time object to the C++ enumerator.
        EXPECT_EQ(runtime::fromValue<VorDebuggerLayout>(runtime::Value(byName)), names[i].second);
        EXPECT_EQ(byName->toString(), "VorDebuggerLayout." + names[i].first);
    }
    EXPECT_EQ(runtime::Value(info.createByIndex(3)).toString(), "VorDebuggerLayout.TOP");
    EXPECT_EQ(info.createByIndex(5)->name(), "RIGHT");
}

TEST_F(VorDebuggerLayoutTest, AnUnknownNameOrArgumentsFailWithTheEnumerationErrors) {
    const auto& info = enumInfoOf(VorDebuggerLayout{});
    EXPECT_EQ(debuggerLayoutError([&] { info.create("MIDDLE"); }),
              "Invalid enum constructor for voruda.system.debug.VorDebuggerLayout: MIDDLE");
    // Names are matched with their case, so "top" does not find TOP.
    EXPECT_EQ(debuggerLayoutError([&] { info.create("top"); }),
              "Invalid enum constructor for voruda.system.debug.VorDebuggerLayout: top");
    // The name is known here; the failure comes from the argument, as the layouts take none.
    EXPECT_EQ(debuggerLayoutError([&] { info.create("TOP", {runtime::Value(1)}); }),
              "Invalid enum arg count for TOP: expected 0, got 1");
}

TEST_F(VorDebuggerLayoutTest, TheDebuggerMadeByNameIsAnEmptyVisibleSprite) {
    auto made = runtime::ClassRegistry::require("voruda.system.debug.VorDebugger").create({});
    auto debugger = runtime::cast<voruda::system::debug::VorDebugger>(made);
    ASSERT_NE(debugger, nullptr);
    // Construction alone adds no children to the debugger.
    EXPECT_EQ(debugger->get_numChildren(), 0);
    EXPECT_TRUE(debugger->get_visible());
    EXPECT_EQ(&debugger->classInfo(), &voruda::system::debug::VorDebugger::staticClassInfo());
}

}  // namespace
