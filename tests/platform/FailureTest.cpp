#include "platform/Failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Object.h"
#include "runtime/ThrownValue.h"

using platform::Failure;
using runtime::DeferredRelease;

namespace {

// Notes where its destructor ran.
struct FailureTestWatched : runtime::Object {
    std::vector<std::string>* log = nullptr;
    ~FailureTestWatched() override { log->push_back("destroyed"); }
};

class FailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Failure::setExitFunction([this](int code) { exits.push_back(code); });
        Failure::setErrorStream([](const std::string&) {});
        Failure::uncaughtErrorEvents().addEventListener(platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                        [](platform::events::Event& e) { e.preventDefault(); });
    }
    void TearDown() override { Failure::reset(); }
    // Lets go of a fresh object, then notes whether it is still waiting.
    void letGo() {
        auto watched = runtime::make<FailureTestWatched>();
        watched->log = &log;
        watched = nullptr;
        log.push_back(DeferredRelease::deferring() ? "let go, deferring" : "let go");
    }
    std::vector<int> exits;
    std::vector<std::string> log;
};

// Every platform event runs in the guard, which is its deferral: what the handler lets go of is
// destroyed when the outermost guard ends, whether the handler returns or throws.
TEST_F(FailureTest, WhatAnEventLetsGoOfIsDestroyedWhenItsGuardEnds) {
    ASSERT_FALSE(DeferredRelease::deferring());
    EXPECT_TRUE(Failure::guard([&] {
        letGo();
        // A guard within the event is no safe point.
        Failure::guard([&] { letGo(); });
        log.push_back("inner guard over");
    }));
    log.push_back("event over");
    EXPECT_FALSE(Failure::guard([&] {
        letGo();
        throw runtime::ThrownValue("thrown");
    }));
    log.push_back("thrown event over");
    EXPECT_EQ(log, (std::vector<std::string>{"let go, deferring", "let go, deferring", "inner guard over",
                                             "destroyed", "destroyed", "event over", "let go, deferring",
                                             "destroyed", "thrown event over"}));
    EXPECT_TRUE(exits.empty());
}

}  // namespace
