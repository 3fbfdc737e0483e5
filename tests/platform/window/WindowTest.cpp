/*
 * Feeds hand-made SDL events and timed steps to a real window and checks what its stage hears,
 * when it draws and what size it takes. The fixture opens a 120 by 90 window on a fake clock and
 * records chosen stage events as lines; the input tests compare the full list, so an extra or
 * misplaced event fails as well as a missing one. The drawing tests count frames and read pixels
 * back from OpenGL. The full-screen test closes the fixture's window and opens its own in its
 * place.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/Loop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/display/StageDisplayState.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/gl/GL.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OpenGLView.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PixelAssert.h"

using namespace platform;

namespace {

// Fields other than the type are zero, so an event has no modifiers, wheel movement or size unless
// the caller sets them.
SDL_Event blank(Uint32 type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

SDL_Event button(bool down, Uint8 which, int x, int y) {
    SDL_Event e = blank(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// a and b become the event's data: the new width and height for SIZE_CHANGED, left at 0 for the
// others.
SDL_Event windowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e = blank(SDL_WINDOWEVENT);
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

class WindowTest : public ::testing::Test {
protected:
    // When this skips, the test's body does not run, so window_ is set wherever a body uses it.
    void SetUp() override {
        if (!window::Window::displayAvailable()) GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server)";
        Loop::setClock(clock_.function());
        window::Window::Settings settings;
        settings.width = 120;
        settings.height = 90;
        settings.background = 0x336699;
        settings.title = "Window test";
        window_ = std::make_unique<window::Window>(settings);
        // Positions are cut to whole numbers and a delta of 0 is left out, so a press reads
        // "mouseDown 10,20" and a wheel turn "mouseWheel 7,8 d-2".
        auto record = [this](events::Event& e) {
            std::string line = e.type;
            if (auto* m = dynamic_cast<events::MouseEvent*>(&e))
                line += " " + std::to_string(int(m->stageX)) + "," + std::to_string(int(m->stageY)) +
                        (m->delta ? " d" + std::to_string(m->delta) : "");
            if (auto* k = dynamic_cast<events::KeyboardEvent*>(&e))
                line += " " + std::to_string(k->keyCode) + "/" + std::to_string(k->charCode) + (k->shiftKey ? " shift" : "");
            seen_.push_back(line);
        };
        // Types that are not listed leave no line. A test that sends a right release, a middle
        // press or typed text therefore must not expect one.
        for (const char* type : {"mouseDown", "mouseUp", "rightMouseDown", "middleMouseUp", "mouseWheel",
                                 "mouseLeave", "deactivate", "activate", "resize", "keyDown", "keyUp"})
            window_->stage()->addEventListener(type, record);
    }

    // The window is destroyed while seen_ and clock_ still exist, since its listeners write to the
    // one and the loop's clock function comes from the other.
    void TearDown() override {
        window_.reset();
        Loop::reset();
    }

    testsupport::FakeClock clock_;
    std::unique_ptr<window::Window> window_;
    std::vector<std::string> seen_;
};

TEST_F(WindowTest, SdlEventsReachTheStageEntryPoints) {
    auto& w = *window_;
    w.handleEvent(button(true, SDL_BUTTON_LEFT, 10, 20));
    w.handleEvent(button(false, SDL_BUTTON_LEFT, 11, 21));
    w.handleEvent(button(true, SDL_BUTTON_RIGHT, 5, 6));
    // Adds no line, as the fixture does not listen for the right button's release.
    w.handleEvent(button(false, SDL_BUTTON_RIGHT, 5, 6));
    w.handleEvent(button(false, SDL_BUTTON_MIDDLE, 7, 8));
    SDL_Event wheel = blank(SDL_MOUSEWHEEL);
    // No position is set on the wheel event, so the stage reports the last one it was given: 7,8
    // from the middle button's release.
    wheel.wheel.y = -2;
    w.handleEvent(wheel);
    w.handleEvent(windowEvent(SDL_WINDOWEVENT_LEAVE));
    w.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    w.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    w.handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 150));
    SDL_Event down = blank(SDL_KEYDOWN);
    down.key.keysym.sym = SDLK_q;
    down.key.keysym.scancode = SDL_SCANCODE_Q;
    down.key.keysym.mod = KMOD_LSHIFT;
    // SDL sends typed text as an event of its own after the press. It adds no line here, because
    // the fixture does not listen for "textInput".
    SDL_Event text = blank(SDL_TEXTINPUT);
    std::strcpy(text.text.text, "Q");
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    // Shift is off again at the release, yet the expected character code is still 81 as at the
    // press, not the 113 of a plain q.
    up.key.keysym.mod = KMOD_NONE;
    w.handleEvent(down);
    w.handleEvent(text);
    w.handleEvent(up);
    const std::vector<std::string> expected{
        "mouseDown 10,20", "mouseUp 11,21", "rightMouseDown 5,6", "middleMouseUp 7,8", "mouseWheel 7,8 d-2",
        "mouseLeave", "deactivate", "activate", "resize", "keyDown 81/81 shift", "keyUp 81/81"};
    EXPECT_EQ(seen_, expected);
    // The stage takes its size from the event's data, 200 by 150, though the test itself did not
    // resize the window.
    EXPECT_EQ(w.stage()->get_stageWidth(), 200);
    EXPECT_EQ(w.stage()->get_stageHeight(), 150);
}

// While a button is held, leaving gives no mouseLeave, so a drag can end outside the window, here
// at x -30. The expected list ends with the release: no late mouseLeave follows it.
TEST_F(WindowTest, LeavingWhileAButtonIsHeldWaitsForTheRelease) {
    window_->handleEvent(button(true, SDL_BUTTON_LEFT, 10, 10));
    window_->handleEvent(windowEvent(SDL_WINDOWEVENT_LEAVE));
    window_->handleEvent(button(false, SDL_BUTTON_LEFT, -30, 10));
    const std::vector<std::string> expected{"mouseDown 10,10", "mouseUp -30,10"};
    EXPECT_EQ(seen_, expected);
}

TEST_F(WindowTest, SmokeRunsFramesWithAGlViewDrawingInTheWindow) {
    auto& w = *window_;
    int32_t calls = 0;
    // -1 is no program or framebuffer name, so a 0 found later must have been read inside the
    // view's callback.
    GLint programDuringView = -1;
    GLint framebufferDuringView = -1;
    auto view = runtime::make<gl::OpenGLView>();
    // The callback issues plain GL calls. The checks on program 0 and framebuffer 0 make sure that
    // the renderer has unbound its own program and any offscreen target first, so the red clear
    // lands in the window.
    view->set_render([&](const geom::Rectangle& rect) {
        ++calls;
        EXPECT_EQ(rect.width, 120);
        glGetIntegerv(GL_CURRENT_PROGRAM, &programDuringView);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferDuringView);
        gl::GL::clearColor(1, 0, 0, 1);
        gl::GL::clear(gl::GL::COLOR_BUFFER_BIT);
    });
    w.stage()->addChild(view);
    auto square = runtime::make<display::Bitmap>(runtime::make<display::BitmapData>(20, 20, false, 0xFF00FF00u));
    // Added after the view, the square is drawn over it, covering x 50 to 69 and y 30 to 49. Pixel
    // 60,40 is therefore green, while 5,5 shows the view's red.
    square->set_x(50);
    square->set_y(30);
    w.stage()->addChild(square);
    int32_t frames = 0;
    w.stage()->addEventListener("enterFrame", [&](events::Event&) { ++frames; });
    // Other tests' windows on the same X server may take the focus meanwhile, which drops the
    // frame rate to 10; a step longer than that period gives one frame either way.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(w.step());
        // 100.1 ms: the extra tenth keeps rounding from leaving the step just short of a period.
        clock_.advance(1000.0 / 10 + 0.1);
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(programDuringView, 0);
    EXPECT_EQ(framebufferDuringView, 0);
    EXPECT_GT(gl::GL::getParameter(gl::GL::MAX_TEXTURE_SIZE).asInt(), 0);

    // One more drawing, read back before it is presented.
    w.stage()->renderTo(w.renderer());
    auto pixels = gl::GlRenderer::readFramebuffer(120, 90);
    EXPECT_TRUE(testsupport::pixelNear(pixels->getPixel32(5, 5), 0xFFFF0000u, 2));
    EXPECT_TRUE(testsupport::pixelNear(pixels->getPixel32(60, 40), 0xFF00FF00u, 2));
    SDL_Event quit = blank(SDL_QUIT);
    w.handleEvent(quit);
    // A false return is how step() tells its caller to stop looping; the four steps before the
    // quit event returned true.
    EXPECT_FALSE(w.step());
}

// Full screen, the window covers its display (without a window manager nothing else would
// resize it); leaving full screen gives back the windowed size, and full screen comes back.
TEST_F(WindowTest, AStillFrameIsPresentedOnceUntilTheWindowLosesItsPicture) {
    auto& w = *window_;
    auto pixels = runtime::make<display::BitmapData>(8, 8, true, 0xFFFF8000u);
    auto bitmap = runtime::make<display::Bitmap>(pixels);
    w.stage()->addChild(bitmap);
    // The first call draws and the second finds the stage unchanged, so the count stays at 1.
    w.renderFrame();
    w.renderFrame();
    EXPECT_EQ(w.renderedFrames(), 1);
    // After these events the picture on the screen may be gone although the stage has not changed.
    // Each must cause one new drawing, and the second renderFrame must add none.
    const Uint8 lost[] = {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED,
                          SDL_WINDOWEVENT_MAXIMIZED};
    int64_t drawn = 1;
    for (Uint8 event : lost) {
        w.handleEvent(windowEvent(event));
        w.renderFrame();
        w.renderFrame();
        EXPECT_EQ(w.renderedFrames(), ++drawn) << "window event " << int(event);
    }
    // A resize to the same size: the picture is drawn again all the same.
    w.handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 120, 90));
    w.renderFrame();
    EXPECT_EQ(w.renderedFrames(), ++drawn);
    // Writing a pixel into the shared bitmap data counts as a change, though the bitmap on the
    // stage was not touched itself. The total is now 1 + 4 + 1 + 1 = 7 drawings.
    pixels->setPixel32(0, 0, 0xFF000000u);
    w.renderFrame();
    w.renderFrame();
    EXPECT_EQ(w.renderedFrames(), ++drawn);
}

TEST_F(WindowTest, FullScreenCoversTheDisplayAndLeavesToTheWindowedSize) {
    // Closed before the next one opens, so that the current GL window asked for below is the
    // full-screen one.
    window_.reset();
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0) << SDL_GetError();
    window::Window::Settings settings;
    settings.width = 160;
    settings.height = 90;
    settings.flags = Lib::FULLSCREEN | Lib::RESIZABLE;
    settings.title = "Full-screen window test";
    window_ = std::make_unique<window::Window>(settings);
    auto& w = *window_;
    // Changes of size reach the window as later events from the X server. Twenty rounds of
    // pumping, waiting 5 ms and stepping give them at least 100 ms to arrive and be handled.
    auto settle = [&] {
        for (int i = 0; i < 20; ++i) {
            SDL_PumpEvents();
            SDL_Delay(5);
            w.step();
        }
    };
    // Puts SDL's size for the window beside the stage's own, so one comparison shows that both are
    // right and agree.
    auto size = [&] {
        int width = 0, height = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
        return std::vector<int>{width, height, w.stage()->get_stageWidth(), w.stage()->get_stageHeight()};
    };
    settle();
    EXPECT_EQ(size(), (std::vector<int>{bounds.w, bounds.h, bounds.w, bounds.h}));
    int x = -1, y = -1;
    SDL_GetWindowPosition(SDL_GL_GetCurrentWindow(), &x, &y);
    // With several displays the origin of one need not be 0,0, so the position is compared with
    // the display's bounds.
    EXPECT_EQ(x, bounds.x);
    EXPECT_EQ(y, bounds.y);

    // The window was opened in full screen, so the 160 by 90 it goes back to can come just from
    // its settings.
    w.stage()->set_displayState(display::StageDisplayState::NORMAL);
    settle();
    EXPECT_EQ(size(), (std::vector<int>{160, 90, 160, 90}));

    w.stage()->set_displayState(display::StageDisplayState::FULL_SCREEN);
    settle();
    EXPECT_EQ(size(), (std::vector<int>{bounds.w, bounds.h, bounds.w, bounds.h}));
}

}  // namespace
