/*
 * Checks the debug front ends through VorG and through the class registry: that they exist, can be
 * made by name, and take calls by name as well as in C++. The debugger keeps its flags without
 * dispatching signals, its precision works on a setting shared with the string utility, and the
 * inert operations print nothing. That shared setting outlives a test, so the fixture resets it at
 * the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "voruda/VorG.h"
#include "voruda/system/frontEnds/BitmapLogFrontEnd.h"
#include "voruda/system/frontEnds/ConsoleFrontEnd.h"
#include "voruda/system/frontEnds/DebuggerFrontEnd.h"
#include "voruda/system/frontEnds/FrontEndClasses.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/system/frontEnds/LogFrontEnd.h"
#include "voruda/system/frontEnds/WatchFrontEnd.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorTimer.h"
#include "voruda/util/VorStringUtil.h"

using runtime::Value;
using voruda::VorG;
using voruda::util::LabelValuePair;
using voruda::util::VorStringUtil;

namespace {

class DebugFrontEndsTest : public ::testing::Test {
protected:
    void SetUp() override { VorG::initStatics(); }
    void TearDown() override { VorStringUtil::reset(); }

    // The value has enough digits to tell the precisions apart: one place gives 1.2, two give 1.23
    // and three give 1.235.
    static std::string position() { return VorStringUtil::getDebugString({LabelValuePair::weak("x", 1.23456)}); }
};

}  // namespace

TEST_F(DebugFrontEndsTest, FacadeMakesEachFrontEndReachableByName) {
    const char* names[] = {"inputs", "console", "log", "bitmapLog", "watch", "debugger"};
    for (const char* name : names) {
        auto* member = VorG::staticClassInfo().findStatic(name);
        ASSERT_TRUE(member) << name;
        EXPECT_TRUE(member->get().asObject()) << name;
    }
    EXPECT_EQ(VorG::staticClassInfo().findStatic("log")->get().asObject(), VorG::log);
    // The member is found by name but holds null, so finding a static doesn't mean that there is
    // an object behind it.
    EXPECT_TRUE(VorG::staticClassInfo().findStatic("plugins")->get().isNull());
    EXPECT_TRUE(VorG::inputs->list.empty());
    EXPECT_TRUE(VorG::inputs->resetOnStateSwitch);
    EXPECT_FALSE(VorG::log->redirectTraces);
}

TEST_F(DebugFrontEndsTest, FrontEndsCanBeMadeByName) {
    // Has to come before the look-ups, since require() finds a class by its full registered name.
    voruda::system::frontEnds::registerFrontEndClasses();
    const char* names[] = {"InputFrontEnd", "PluginFrontEnd",  "LogFrontEnd",      "WatchFrontEnd",
                           "ConsoleFrontEnd", "DebuggerFrontEnd", "BitmapLogFrontEnd"};
    for (const char* name : names) {
        const auto& info = runtime::ClassRegistry::require(std::string("voruda.system.frontEnds.") + name);
        auto made = info.create();
        ASSERT_TRUE(made) << name;
        EXPECT_TRUE(made->isInstanceOf(info)) << name;
    }
    // The timer and tween statics are put back here because this fixture's TearDown resets just
    // the string utility.
    voruda::util::VorTimer::resetStatics();
    voruda::tweens::VorTween::reset();
}

TEST_F(DebugFrontEndsTest, PrecisionIsWhatDebugTextsRound) {
    // Starting from 7 shows that making a debugger writes its default of 3 into the shared
    // setting, which position() then rounds to.
    VorStringUtil::debugPrecision = 7;
    auto debugger = runtime::make<voruda::system::frontEnds::DebuggerFrontEnd>();
    EXPECT_EQ(debugger->precision, 3);
    EXPECT_EQ(position(), "(x: 1.235)");
    // This is a different object from the one made above, yet the texts follow it, because the
    // precision isn't stored per debugger.
    VorG::debugger->precision = 1;
    EXPECT_EQ(position(), "(x: 1.2)");
    VorG::debugger->setField("precision", Value(2));
    EXPECT_EQ(position(), "(x: 1.23)");
    EXPECT_EQ(VorG::debugger->getField("precision").asInt(), 2);
}

TEST_F(DebugFrontEndsTest, DebuggerStoresValuesAndDispatchesNothing) {
    auto& debugger = *VorG::debugger;
    EXPECT_EQ(debugger.toggleKeys, (std::vector<int32_t>{113, 192, 220}));
    EXPECT_FALSE(debugger.drawDebug);
    EXPECT_FALSE(debugger.visible);
    int dispatched = 0;
    auto count = runtime::Function::make([&](const runtime::Values&) {
        ++dispatched;
        return Value();
    });
    // One counter listens to both signals, so a zero at the end covers the C++ setter as well as
    // the property set by name.
    debugger.drawDebugChanged->add(count);
    debugger.visibilityChanged->add(count);
    EXPECT_TRUE(debugger.set_drawDebug(true));
    debugger.setProperty("visible", Value(true));
    EXPECT_TRUE(debugger.drawDebug);
    EXPECT_TRUE(debugger.visible);
    EXPECT_EQ(dispatched, 0);
    // track() and addButton() return null here, so code that calls them can't rely on getting a
    // window or a button back.
    EXPECT_EQ(debugger.track(Value("anything"), std::string("title")), nullptr);
    EXPECT_EQ(debugger.addButton(voruda::util::VorHorizontalAlign::RIGHT, nullptr, count, true, true), nullptr);
    EXPECT_TRUE(debugger.callMethod("track", {Value(1)}).isNull());
}

TEST_F(DebugFrontEndsTest, InertOperationsAcceptAnyArguments) {
    ::testing::internal::CaptureStdout();
    // Standard output is being captured from here until GetCapturedStdout() ends it, so a line
    // printed by one of these calls fails the test. The two must stay paired, as gtest allows one
    // capture of stdout at a time.
    VorG::watch->add(Value(VorG::debugger), "precision");
    VorG::watch->addQuick("fps", Value(60));
    VorG::watch->callMethod("addExpression", {Value("1+1")});
    VorG::watch->removeMouse();
    // A null function, and a null object in the next call, are taken without complaint.
    VorG::console->registerFunction("f", nullptr);
    VorG::console->callMethod("registerObject", {Value("o"), Value()});
    VorG::bitmapLog->add(nullptr, "none");
    VorG::bitmapLog->callMethod("clearAt", {Value(3)});
    VorG::debugger->callMethod("setLayout", {Value()});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(VorG::console->autoPause);
    EXPECT_TRUE(VorG::console->getField("stepAfterCommand").asBool());
}
