/*
 * Counts the state updates and draws that run while the game is paused, stepped or resumed, and
 * follows the system cursor through the same calls. SetUp starts a game and takes its front end;
 * counts then add up across a test.
 */
#include <gtest/gtest.h>

#include "platform/ui/Mouse.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorG.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/frontEnds/VCRFrontEnd.h"

using platform::ui::Mouse;
using voruda::VorG;
using voruda::system::frontEnds::VCRFrontEnd;

namespace {

struct VCRFrontEndTest : testsupport::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        start();
        vcr = VorG::vcr;
        ASSERT_NE(vcr, nullptr);
        // Drops what starting the game logged, so counts begin at zero.
        log.clear();
    }
    runtime::Ref<VCRFrontEnd> vcr;
};

}  // namespace

TEST_F(VCRFrontEndTest, PausedFramesRunNothingUnlessAStepOrASwitchIsAsked) {
    vcr->pause();
    frame(17);
    frame(17);
    EXPECT_EQ(count("state update"), 0);
    EXPECT_EQ(count("state draw"), 0);

    // One request buys one frame: using it clears the flag.
    vcr->stepRequested = true;
    frame(17);
    EXPECT_FALSE(vcr->stepRequested);
    EXPECT_EQ(count("state update"), 1);
    EXPECT_EQ(count("state draw"), 1);
    frame(17);
    EXPECT_EQ(count("state update"), 1);

    VorG::switchState(runtime::make<testsupport::RecordingState>());
    // The pending switch lets this paused frame through, and the new state gets one update, from 1
    // to 2.
    frame(17);
    EXPECT_EQ(count("destroy"), 1);
    EXPECT_EQ(count("create"), 1);
    EXPECT_EQ(count("state update"), 2);
    frame(17);
    EXPECT_EQ(count("state update"), 2);

    vcr->resume();
    frame(17);
    EXPECT_EQ(count("state update"), 3);
    // A request made while running waits for the first paused frame.
    vcr->stepRequested = true;
    // This running frame leaves the request set; the paused one uses it, so updates go 3, 4, 5.
    frame(17);
    vcr->pause();
    frame(17);
    EXPECT_EQ(count("state update"), 5);
    EXPECT_FALSE(vcr->stepRequested);
}

TEST_F(VCRFrontEndTest, PauseShowsTheSystemCursorUnlessTheMouseUsesIt) {
    ASSERT_FALSE(Mouse::visible());
    vcr->resume();
    EXPECT_FALSE(Mouse::visible());
    vcr->pause();
    EXPECT_TRUE(Mouse::visible());
    // Hidden by hand to show that pausing while already paused leaves the cursor alone.
    Mouse::hide();
    vcr->pause();
    EXPECT_FALSE(Mouse::visible());
    vcr->resume();
    EXPECT_FALSE(Mouse::visible());
    EXPECT_FALSE(vcr->paused);

    // With the system cursor in use, resuming must not hide it.
    VorG::mouse->set_useSystemCursor(true);
    ASSERT_TRUE(Mouse::visible());
    vcr->pause();
    vcr->resume();
    EXPECT_TRUE(Mouse::visible());

    // Without a mouse only the flag changes.
    auto alone = runtime::make<VCRFrontEnd>();
    VorG::mouse = nullptr;
    Mouse::hide();
    alone->pause();
    EXPECT_TRUE(alone->paused);
    EXPECT_FALSE(Mouse::visible());
}
