#include <gtest/gtest.h>

#include "tests/support/EngineWindowFixture.h"
#include "tests/support/PixelAssert.h"
#include "voruda/VorG.h"
#include "voruda/VorState.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/VorSplash.h"

namespace {

// The splash in a real window: once the five parts are shown, the GL renderer's picture
// matches the CPU renderer's (the headless render) within one step per channel.
class VorSplashWindowTest : public testsupport::EngineWindowFixture {
protected:
    static constexpr int kTolerance = 1;
};

TEST_F(VorSplashWindowTest, TheFivePartsMatchTheHeadlessRender) {
    startGame(voruda::VorState::staticClassInfo(), false);
    auto splash = runtime::cast<voruda::system::VorSplash>(game_->_state);
    ASSERT_TRUE(splash);
    // The splash turns auto-pause off itself, so the window's focus does not matter.
    for (int i = 0; i < 50 && splash->_curPart < 5; ++i) ASSERT_TRUE(pass());
    ASSERT_EQ(splash->_curPart, 5);
    // The X server's pointer may rest over the stage: the engine's arrow stays out of the way.
    if (voruda::VorG::mouse) voruda::VorG::mouse->set_visible(false);

    auto pictures = renderBoth();
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, kTolerance));
    // Not two blank pictures: the green centre is there (faded a little by now).
    uint32_t centre = pictures.gl->getPixel32(480, 250);
    EXPECT_GT((centre >> 8) & 0xFF, 0x90u) << testsupport::hexColor(centre);
    EXPECT_LT((centre >> 16) & 0xFF, 0x10u) << testsupport::hexColor(centre);
}

}  // namespace
