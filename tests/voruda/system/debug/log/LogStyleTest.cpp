/*
 * Checks the shared log styles, the defaults a new style gets when arguments are missing or null,
 * and that the log and debugger front ends accept a style or a layout without changing their
 * state. A table holds the expected fields and a helper compares a style with one row of it, so
 * the same rows serve the statics, default construction and the state after a reset. One test
 * writes to the statics and must call LogStyle::reset() before it can compare them with the table
 * again.
 */
#include "voruda/system/debug/log/LogStyle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/system/debug/DebuggerFixture.h"
#include "voruda/VorG.h"
#include "voruda/system/debug/VorDebuggerLayout.h"
#include "voruda/system/frontEnds/DebuggerFrontEnd.h"
#include "voruda/system/frontEnds/LogFrontEnd.h"

using runtime::Ref;
using runtime::Value;
using voruda::system::debug::log::LogStyle;

namespace {

using LogStyleTest = testsupport::DebuggerFixture;

struct LogStyleFields {
    const char* name;
    std::string prefix;
    std::string color;
    std::optional<std::string> errorSound;
    bool openConsole;
};

// The row carries just the fields that differ between the statics. Size 12, the three false flags
// and the null callback are fixed here, so a style that departs from those defaults can't be
// checked with this helper.
void expectLogStyle(const LogStyle& style, const LogStyleFields& f) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(style.prefix, f.prefix);
    EXPECT_EQ(style.color, f.color);
    EXPECT_EQ(style.size, 12);
    EXPECT_FALSE(style.bold);
    EXPECT_FALSE(style.italic);
    EXPECT_FALSE(style.underlined);
    EXPECT_EQ(style.errorSound, f.errorSound);
    EXPECT_EQ(style.openConsole, f.openConsole);
    EXPECT_EQ(style.callbackFunction, nullptr);
}

// Tests pick rows by position (0 NORMAL, 1 WARNING, 2 ERROR, 3 NOTICE), so the order must stay.
// The first test loops to this table's size and reads typed[i], so a new row needs a matching
// entry there.
const std::vector<LogStyleFields> kLogStyleStatics = {
    {"NORMAL", "", "FFFFFF", std::nullopt, false},
    {"WARNING", "[WARNING] ", "D9F85C", "voruda/sounds/beep", true},
    {"ERROR", "[ERROR] ", "FF8888", "voruda/sounds/beep", true},
    {"NOTICE", "[NOTICE] ", "5CF878", std::nullopt, false},
    {"CONSOLE", "&#62; ", "5A96FA", std::nullopt, false},
};

TEST_F(LogStyleTest, TheFiveStaticsFieldByField) {
    const Value cls(&LogStyle::staticClassInfo());
    const Ref<LogStyle> typed[] = {LogStyle::NORMAL, LogStyle::WARNING, LogStyle::ERROR, LogStyle::NOTICE,
                                   LogStyle::CONSOLE};
    for (std::size_t i = 0; i < kLogStyleStatics.size(); ++i) {
        ASSERT_NE(typed[i], nullptr);
        expectLogStyle(*typed[i], kLogStyleStatics[i]);
        // The same shared object by name.
        EXPECT_EQ(runtime::Reflect::field(cls, kLogStyleStatics[i].name).as<LogStyle>(), typed[i]);
    }
    // A style made with nothing given is NORMAL field by field, by name as in C++.
    expectLogStyle(*runtime::make<LogStyle>(), kLogStyleStatics[0]);
    auto byName = runtime::ClassRegistry::require("voruda.system.debug.log.LogStyle").create({});
    expectLogStyle(*runtime::cast<LogStyle>(byName), kLogStyleStatics[0]);
}

TEST_F(LogStyleTest, NullPrefixAndColourTakeTheDefaultsAndAnEmptyColourIsKept) {
    auto& info = runtime::ClassRegistry::require("voruda.system.debug.log.LogStyle");
    // A null argument holds its place: prefix and colour fall back to their defaults, while 20 and
    // true still land in size and bold.
    auto nulls = runtime::cast<LogStyle>(info.create({Value(), Value(), Value(20), Value(true)}));
    EXPECT_EQ(nulls->prefix, "");
    EXPECT_EQ(nulls->color, "FFFFFF");
    EXPECT_EQ(nulls->size, 20);
    EXPECT_TRUE(nulls->bold);
    auto empty = runtime::make<LogStyle>("> ", "");
    EXPECT_EQ(empty->color, "");
    // Nothing is checked: a bad colour and a size below 1 are stored as given.
    auto odd = runtime::make<LogStyle>(std::nullopt, "#12", -3);
    EXPECT_EQ(odd->color, "#12");
    EXPECT_EQ(odd->size, -3);
}

TEST_F(LogStyleTest, StaticsAreSharedAndWritableByName) {
    const Value cls(&LogStyle::staticClassInfo());
    // This changes the object that WARNING points to, while the NOTICE write below replaces the
    // reference itself. The reset has to undo both kinds of change.
    runtime::Reflect::setField(Value(LogStyle::WARNING), "color", Value("000000"));
    EXPECT_EQ(LogStyle::WARNING->color, "000000");
    auto mine = runtime::make<LogStyle>("mine ");
    runtime::Reflect::setField(cls, "NOTICE", Value(mine));
    EXPECT_EQ(LogStyle::NOTICE, mine);
    // The fixture's reset makes them again.
    LogStyle::reset();
    expectLogStyle(*LogStyle::WARNING, kLogStyleStatics[1]);
    expectLogStyle(*LogStyle::NOTICE, kLogStyleStatics[3]);
}

TEST_F(LogStyleTest, TheFrontEndsTakeAStyleAndALayoutAndChangeNothing) {
    auto& log = *voruda::VorG::log;
    auto& debugger = *voruda::VorG::debugger;
    auto layout = runtime::enumValue(voruda::system::debug::VorDebuggerLayout::TOP);
    // The last entry is a null style, which advanced() must accept too.
    for (const Ref<LogStyle>& style : {LogStyle::NORMAL, LogStyle::WARNING, LogStyle::ERROR, Ref<LogStyle>()}) {
        log.advanced(Value("message"), Value(style), true);
        debugger.setLayout(Value(layout));
    }
    debugger.setLayout(Value());
    EXPECT_FALSE(debugger.visible);
    EXPECT_FALSE(debugger.drawDebug);
    EXPECT_FALSE(log.redirectTraces);
    expectLogStyle(*LogStyle::WARNING, kLogStyleStatics[1]);
    expectLogStyle(*LogStyle::ERROR, kLogStyleStatics[2]);
}

}  // namespace
