// A window whose X server goes away: the display library ends the process inside the event
// poll, so the loop never ends by itself; the stage must hear "exiting" first (the game writes
// a pending save there).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/window/Window.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/TestDir.h"

namespace {

// Runs in the death test's own process: a window on a server of its own, which is then killed.
// Reaching the end means the process outlived its display.
void windowDisplayLostRun(const std::string& marker) {
    testsupport::PrivateXServer server;
    if (server.name().empty()) std::_Exit(3);
    setenv("DISPLAY", server.name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    platform::window::Window::Settings settings;
    settings.width = 64;
    settings.height = 48;
    settings.title = "Display lost";
    platform::window::Window window(settings);
    window.stage()->addEventListener(platform::events::Event::EXITING, [marker](platform::events::Event&) {
        std::ofstream(marker, std::ios::app) << "exiting\n";
    });
    for (int i = 0; i < 5; ++i) window.step();
    server.kill();
    for (int i = 0; i < 2000; ++i) {
        window.step();
        usleep(1000);
    }
    std::_Exit(4);
}

TEST(WindowDisplayLostTest, TheStageHearsExitingOnceBeforeTheLostServerEndsTheProcess) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
        if (std::getenv("CI")) FAIL() << "no Xvfb under CI";
        GTEST_SKIP() << "no Xvfb to start a server of the test's own";
    }
    // The death test's process runs this test again from its start: it takes the parent's file.
    constexpr const char* kWindowDisplayLostMarker = "WINDOW_DISPLAY_LOST_MARKER";
    std::string marker;
    if (const char* given = std::getenv(kWindowDisplayLostMarker)) {
        marker = given;
    } else {
        marker = testsupport::makeTestDir("window-display-lost") + "/exiting.txt";
        setenv(kWindowDisplayLostMarker, marker.c_str(), 1);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Xlib reports the loss ("X connection to :N broken", or "XIO: fatal IO error") and ends the
    // process with 1, as before.
    EXPECT_EXIT(windowDisplayLostRun(marker), testing::ExitedWithCode(1), "X");
    std::ifstream in(marker);
    const std::string heard((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(heard, "exiting\n");
    unsetenv(kWindowDisplayLostMarker);
}

}  // namespace
