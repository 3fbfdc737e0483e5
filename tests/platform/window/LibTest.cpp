/*
 * Tests the program-level services: opening web addresses, the millisecond timer, the current root
 * object, package data and start-up. The fixture replaces the opener with one that records its
 * arguments, so no browser is launched, and `TearDown` resets both `Lib` and the loop because
 * their state is shared between tests. The last test creates a window and is skipped where there
 * is no display.
 */
#include "platform/Lib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Loop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/net/URLRequest.h"
#include "platform/window/Window.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Object.h"
#include "tests/support/FakeClock.h"

using platform::Lib;

namespace {

// Notes that its destructor ran.
struct LibTestWatched : runtime::Object {
    // Must be set before the last reference goes, since the destructor uses it without a check.
    std::vector<std::string>* log = nullptr;
    ~LibTestWatched() override { log->push_back("destroyed"); }
};

class LibTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lib::setOpener([this](const std::vector<std::string>& args) {
            calls_.push_back(args);
            // Reports success, so the result of `getURL` depends on whether the address was
            // accepted.
            return true;
        });
    }
    void TearDown() override {
        Lib::reset();
        platform::Loop::reset();
    }
    std::vector<std::vector<std::string>> calls_;
};

TEST_F(LibTest, GetUrlHandsOnlyWebAddressesToTheOpenerAsOneArgument) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is matched without regard to case, and a scheme with nothing after it is refused,
    // as is a line break. Spaces and shell characters are allowed because the address travels as
    // one argument.
    const Case cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/a b;rm -rf ~ $(x)", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-http://x", false},
        {"http://a\nb", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        calls_.clear();
        auto request = runtime::make<platform::net::URLRequest>(c.url);
        EXPECT_EQ(Lib::getURL(*request, "_blank"), c.opened);
        if (c.opened) {
            ASSERT_EQ(calls_.size(), 1u);
            // The address arrives unaltered as a single element, with its spaces and capitals
            // kept.
            EXPECT_EQ(calls_[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(calls_.empty());
        }
    }
}

TEST_F(LibTest, TimerCurrentAndPackage) {
    testsupport::FakeClock clock;
    platform::Loop::setClock(clock.function());
    clock.now = 1234.9;
    // The fraction is dropped, not rounded: 1234.9 gives 1234.
    EXPECT_EQ(Lib::getTimer(), 1234);
    EXPECT_EQ(Lib::get_current(), nullptr);
    auto stage = runtime::make<platform::display::Stage>(40, 30);
    Lib::attach(stage);
    ASSERT_NE(Lib::get_current(), nullptr);
    EXPECT_EQ(Lib::get_current()->get_stage(), stage);
    Lib::setPackage("Company", "Quillfen", "com.example.quillfen", "1.0.0");
    EXPECT_EQ(Lib::package().packageName, "com.example.quillfen");
    stage->removeChildren();
}

// The start-up's ready callback is a call into the program like an event: what it lets go of is
// destroyed when it returns, not under it.
TEST_F(LibTest, WhatTheReadyCallbackLetsGoOfIsDestroyedWhenItReturns) {
    if (!platform::window::Window::displayAvailable()) GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server)";
    std::vector<std::string> log;
    Lib::create(
        [&] {
            auto watched = runtime::make<LibTestWatched>();
            watched->log = &log;
            // Drops the only reference. If the release weren't deferred, "destroyed" would be
            // logged here, ahead of "let go".
            watched = nullptr;
            log.push_back(runtime::DeferredRelease::deferring() ? "let go, deferring" : "let go");
            // Closed before the loop's first pass.
            platform::window::Window::current()->close();
            log.push_back("ready over");
        },
        64, 48);
    // "destroyed" comes after "ready over", so the object outlived the whole callback but was gone
    // by the time `create` returned.
    EXPECT_EQ(log, (std::vector<std::string>{"let go, deferring", "ready over", "destroyed"}));
}

}  // namespace
