#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Loop.h"
#include "platform/render/FrameKeeper.h"
#include "platform/window/JoystickTranslator.h"
#include "platform/window/KeyTranslator.h"
#include "runtime/Ref.h"

union SDL_Event;

namespace platform::display {
class Stage;
}
namespace platform::gl {
class GlRenderer;
}

namespace platform::window {

// The program's one window: an SDL window with an OpenGL 2.1 context (current from creation
// on), its stage, the loop and the GL renderer. Each step pumps SDL's events into the stage's
// entry points, then polls the loop, which runs the poll hooks and, when a frame is due, the
// frame event and a render that is presented at once.
//
// Joysticks and game controllers: the window starts SDL's joystick subsystems (without them it
// goes on with no gamepad input), opens each device SDL announces and sends the translated
// events to Stage::onJoystick (see JoystickTranslator).
//
// Text input is on from the window's creation: typed text and an input method's compositions
// reach Stage::onTextInput and onTextComposition (see handleEvent).
class Window {
public:
    struct Settings {
        int32_t width = 800;
        int32_t height = 600;
        double frameRate = 60;
        uint32_t background = 0xFFFFFF;
        int32_t flags = 0;  // Lib's window flags
        std::string title;
        std::string icon;  // an image file; empty or unreadable: none
    };

    // Throws runtime::Error when no window or GL context can be made.
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a display can be opened (a test without one skips).
    static bool displayAvailable();
    // The open window, or null.
    static Window* current();

    const runtime::Ref<display::Stage>& stage() const { return stage_; }
    Loop& loop() { return *loop_; }
    gl::GlRenderer& renderer() { return *renderer_; }

    // One pass: events, poll hooks, and a frame when one is due. False once closing.
    bool step();
    // Steps until the window is closed, waiting between frames.
    void run();
    void close() { open_ = false; }
    bool isOpen() const { return open_; }

    // Translates one SDL event into the stage's entry points (the pump calls it; tests may
    // feed synthetic events). Text input and compositions go to Stage::onTextInput and
    // onTextComposition; the text of an SDL_TEXTEDITING_EXT stays the caller's (the pump frees
    // what it polled).
    void handleEvent(const SDL_Event& event);
    // Completes key strokes held for their text input.
    void flushKeys();

    void setFullScreen(bool fullScreen);
    // Draws the stage now and presents it, unless it would draw the picture the window shows
    // (see render::FrameKeeper); the window's picture lost (exposed, resized, a new full-screen
    // size) is drawn again.
    void renderFrame();
    // Frames renderFrame drew and presented (frames that kept the picture not counted).
    int64_t renderedFrames() const { return frames_.drawnFrames(); }

private:
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    runtime::Ref<display::Stage> stage_;
    std::unique_ptr<Loop> loop_;
    std::unique_ptr<gl::GlRenderer> renderer_;
    render::FrameKeeper frames_;
    KeyTranslator keys_;
    JoystickTranslator joysticks_;
    int32_t buttonsDown_ = 0;
    bool open_ = true;
    // Where the window goes when it leaves full screen (x and y may be SDL's "centred").
    int32_t windowedX_ = 0;
    int32_t windowedY_ = 0;
    int32_t windowedWidth_ = 0;
    int32_t windowedHeight_ = 0;
};

}  // namespace platform::window
