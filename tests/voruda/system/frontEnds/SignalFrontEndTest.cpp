/*
 * Checks that SignalFrontEnd offers twelve separate signals by name and that listeners get the
 * arguments of a dispatch. The listeners write to one log, so a signal wired to the wrong field
 * would show as a wrong or repeated name.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Function.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"

using runtime::Function;
using runtime::Value;
using runtime::Values;
using voruda::system::frontEnds::SignalFrontEnd;

TEST(VorSignalsTest, TwelveDistinctSignalsReachableByName) {
    auto signals = runtime::make<SignalFrontEnd>();
    const char* names[] = {"stateSwitched", "preStateCreate", "gameResized", "preGameReset",
                           "postGameReset", "gameStarted",    "preUpdate",   "postUpdate",
                           "preDraw",       "postDraw",       "focusGained", "focusLost"};
    // Holding references keeps the earlier signals alive, so two equal pointers can only mean that
    // two names share one object.
    std::vector<runtime::Ref<runtime::Object>> seen;
    for (const char* name : names) {
        Value v = signals->getField(name);
        ASSERT_TRUE(v.isObject()) << name;
        for (auto& s : seen) EXPECT_NE(s, v.asObject()) << name;
        seen.push_back(v.asObject());
    }
    auto replacement = runtime::make<voruda::util::VorSignal0>();
    // Writing by name must change the real C++ field, which the next line reads directly.
    signals->setField("focusLost", Value(replacement));
    EXPECT_EQ(signals->focusLost, replacement);
}

TEST(VorSignalsTest, ListenersSeeDispatchesInOrderWithArguments) {
    auto signals = runtime::make<SignalFrontEnd>();
    std::string log;
    // Makes a listener that logs its name and each argument in brackets. The name is captured by
    // value, since the parameter is gone by the time the signal fires.
    auto note = [&log](std::string name) {
        return Function::make([&log, name](const Values& args) {
            log += name;
            for (const Value& a : args) log += "(" + a.toString() + ")";
            log += " ";
            return Value();
        });
    };
    signals->preGameReset->add(note("preGameReset"));
    signals->postGameReset->add(note("postGameReset"));
    signals->stateSwitched->add(note("stateSwitched"));
    signals->preStateCreate->add(note("preStateCreate"));
    signals->gameStarted->add(note("gameStarted"));
    signals->gameResized->add(note("gameResized"));
    signals->preGameReset->dispatch0();
    signals->postGameReset->dispatch0();
    signals->stateSwitched->dispatch0();
    signals->preStateCreate->dispatch1(Value("state"));
    signals->gameStarted->dispatch0();
    // The number in the method name is the count of arguments: two here, logged as "(640)(480)",
    // and none for dispatch0.
    signals->gameResized->dispatch2(Value(640), Value(480));
    EXPECT_EQ(log, "preGameReset postGameReset stateSwitched preStateCreate(state) gameStarted gameResized(640)(480) ");
}
