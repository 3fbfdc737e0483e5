#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ApplicationMain.h"
#include "app/StartUp.h"
#include "platform/Failure.h"
#include "platform/Lib.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "runtime/Error.h"
#include "tests/app/EntryFixture.h"
#include "voruda/VorBasic.h"
#include "voruda/VorG.h"
#include "voruda/system/frontEnds/PluginFrontEnd.h"

namespace {

using platform::Failure;

// What the entry point runs inside the outermost handler.
int runAsTheEntryPointDoes() {
    return Failure::runMain([] {
        app::StartUp::run();
        app::ApplicationMain::main();
    });
}

using EntryTest = apptest::EntryFixture;

// Without a display the window cannot open: the main routine's error reaches the outermost
// handler, which shows it in the box titled "Error" and ends with -1 (255 to the shell). The
// package information was given before the window was asked for.
TEST_F(EntryTest, AnErrorOfTheMainRoutineShowsTheErrorBoxAndEndsWithMinusOne) {
    testsupport::ScopedEnv display("DISPLAY", std::nullopt);
    testsupport::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_EQ(runAsTheEntryPointDoes(), -1);
    EXPECT_EQ(exitCodes, std::vector<int>{-1});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Error");
    EXPECT_NE(boxes[0].second.find("display"), std::string::npos) << boxes[0].second;
    EXPECT_EQ(platform::Lib::package().company, app::ApplicationMain::COMPANY);
    EXPECT_EQ(platform::Lib::package().file, app::ApplicationMain::FILE);
    EXPECT_EQ(platform::Lib::package().packageName, app::ApplicationMain::PACKAGE_ID);
    EXPECT_EQ(platform::Lib::package().version, app::ApplicationMain::VERSION);
}

// Without a box to show it in, the text goes to the error stream.
TEST_F(EntryTest, WithoutABoxTheErrorGoesToTheErrorStream) {
    Failure::setMessageBox([](const std::string&, const std::string&) { return false; });
    testsupport::ScopedEnv display("DISPLAY", std::nullopt);
    testsupport::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_EQ(runAsTheEntryPointDoes(), -1);
    EXPECT_EQ(exitCodes, std::vector<int>{-1});
    EXPECT_NE(errors.find("display"), std::string::npos) << errors;
}

// The ready callback runs inside the main routine, so its errors take the same way out.
TEST_F(EntryTest, AnErrorOfTheReadyCallbackReachesTheOutermostHandler) {
    app::StartUp::run();
    EXPECT_EQ(Failure::runMain([] { app::ApplicationMain::onReady(); }), -1);
    EXPECT_EQ(exitCodes, std::vector<int>{-1});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Error");
    EXPECT_NE(boxes[0].second.find("no stage"), std::string::npos) << boxes[0].second;
}

struct FailingStep : voruda::VorBasic {
    void update(double) override { throw runtime::Error("the step failed"); }
};

// An error in a frame's handler is the platform's: "uncaughtError", which the program does not
// listen to, then the error stream with the call stack and exit code 1. No box.
TEST_F(EntryTest, AnErrorInAFrameTakesTheUncaughtErrorPath) {
    startProgram();
    EXPECT_FALSE(Failure::uncaughtErrorEvents().hasEventListener(platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR));
    headless->runFrames(3);
    ASSERT_TRUE(exitCodes.empty()) << errors;

    voruda::VorG::plugins->add(runtime::make<FailingStep>());
    headless->runFrames(1);
    ASSERT_FALSE(exitCodes.empty());
    EXPECT_EQ(exitCodes[0], 1);
    EXPECT_NE(errors.find("the step failed"), std::string::npos) << errors;
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
