#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "assets/EmbeddedResources.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/window/Window.h"
#include "runtime/Resources.h"
#include "tests/support/EngineWindowFixture.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/ui/ButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/ui/VorButton.h"

using runtime::make;
using voruda::ui::VorButton;

namespace {

SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// The engine window fixture's game with the button pictures.
class VorButtonWindowTest : public testsupport::EngineWindowFixture {
protected:
    void SetUp() override {
        EngineWindowFixture::SetUp();
        if (IsSkipped()) return;
        platform::assets::Assets::registerLibrary("default", make<testsupport::ButtonLibrary>());
        startGame(testsupport::RecordingState::staticClassInfo());
        // Other windows on the same X server may take the focus; the game keeps running then.
        voruda::VorG::autoPause = false;
    }
    // The pointer (in window pixels) given again, then one pass.
    void stepAt(int x, int y) {
        window_->handleEvent(mouseEvent(SDL_MOUSEMOTION, x, y));
        ASSERT_TRUE(pass());
    }
};

TEST_F(VorButtonWindowTest, HoveredPressedAndReleasedThroughTheWindowItClicksOnceAndShowsThePressedFrame) {
    int clicks = 0;
    auto button = make<VorButton>(100, 50, std::string("Go"), testsupport::countingCallback(clicks));
    game_->_state->add(button);
    // Game pixel (120, 60) is window pixel (240, 120). The first pass also takes whatever the
    // X server's own pointer reports as the window appears.
    stepAt(240, 120);
    stepAt(240, 120);
    EXPECT_EQ(button->status, VorButton::HIGHLIGHT);
    window_->handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 240, 120));
    stepAt(240, 120);
    ASSERT_EQ(button->status, VorButton::PRESSED);

    // The drawn frame shows the sheet's pressed frame, read back before it is presented.
    window_->stage()->renderTo(window_->renderer());
    auto pixels = platform::gl::GlRenderer::readFramebuffer(960, 540);
    ASSERT_TRUE(pixels);
    auto sheet = platform::display::BitmapData::fromBytes(runtime::Resources::require(VorButton::DEFAULT_GRAPHIC));
    for (const auto& [x, y] : {std::pair{2, 10}, std::pair{77, 2}, std::pair{40, 17}})
        EXPECT_TRUE(testsupport::pixelNear(pixels->getPixel32(2 * (100 + x) + 1, 2 * (50 + y) + 1),
                                           sheet->getPixel32(x, 40 + y), 2))
            << x << "," << y;

    window_->handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, 240, 120));
    EXPECT_EQ(clicks, 1);
    stepAt(240, 120);
    stepAt(240, 120);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->status, VorButton::HIGHLIGHT);
}

}  // namespace
