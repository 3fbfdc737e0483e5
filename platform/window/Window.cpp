#include "platform/window/Window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Lib.h"
#include "platform/display/PngCodec.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/ui/Mouse.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace platform::window {

namespace {

Window* g_current = nullptr;

SDL_Window* sdlWindow(void* w) { return static_cast<SDL_Window*>(w); }

std::pair<int32_t, int32_t> drawableSize(void* w) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(sdlWindow(w), &dw, &dh);
    return {dw, dh};
}

// A lost X connection (the server gone, killed or shut down) ends the process inside the event
// poll: Xlib calls its input/output error handler and exits when the handler returns, so the
// loop never ends and the stage never hears "exiting". The window's own handler lets the stage
// hear it first (the game then writes a change it has not saved), then hands over to the
// handler it replaced, which reports the loss and ends the process as before. Xlib is reached
// through the copy SDL loaded, so the platform needs no X library of its own.
using WindowXIOErrorHandler = int (*)(void* display);
WindowXIOErrorHandler g_replacedXIOErrorHandler = nullptr;

int windowDisplayLost(void* display) {
    static bool told = false;
    if (!told) {
        told = true;
        if (Window* window = Window::current())
            if (window->stage()) window->stage()->onExit();
    }
    if (g_replacedXIOErrorHandler) return g_replacedXIOErrorHandler(display);
    std::exit(1);
}

void watchForALostDisplay() {
    static bool installed = false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (installed || !driver || SDL_strcmp(driver, "x11") != 0) return;
    void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using SetHandler = WindowXIOErrorHandler (*)(WindowXIOErrorHandler);
    auto set = reinterpret_cast<SetHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
    // The handle stays open: the handler is called from that library for the process's life.
    if (!set) return;
    g_replacedXIOErrorHandler = set(&windowDisplayLost);
    installed = true;
}

}  // namespace

bool Window::displayAvailable() {
    // Video stays initialised for the process once it works: closing it unloads the GL
    // driver, and windows opened later (tests open many) would load it anew each time.
    // The GL library is held the same way (SDL would unload it with the last window).
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Without a display server SDL falls back to drivers that show nothing; a window there
    // would run unseen for ever, so they count only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("no display to show a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)");
        return false;
    }
    SDL_GL_LoadLibrary(nullptr);
    return true;
}

Window* Window::current() { return g_current; }

Window::Window(const Settings& settings) {
    if (g_current) throw runtime::Error("A window is already open");
    if (!displayAvailable())
        throw runtime::Error(std::string("Cannot open the display: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (settings.flags & Lib::DEPTH_BUFFER) ? 16 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, (settings.flags & Lib::STENCIL_BUFFER) ? 8 : 0);
    if (settings.flags & Lib::HW_AA) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, (settings.flags & Lib::HW_AA_HIRES) == Lib::HW_AA_HIRES ? 4 : 2);
    } else {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (settings.flags & Lib::FULLSCREEN) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.flags & Lib::BORDERLESS) flags |= SDL_WINDOW_BORDERLESS;
    if (settings.flags & Lib::RESIZABLE) flags |= SDL_WINDOW_RESIZABLE;
    const int w = std::max(1, settings.width);
    const int h = std::max(1, settings.height);
    // A full-screen window is made as large as the display: without a window manager nothing
    // else would make it so. Its windowed size is the one asked for.
    SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), w, h};
    SDL_Rect bounds;
    if ((settings.flags & Lib::FULLSCREEN) && SDL_GetDisplayBounds(0, &bounds) == 0) place = bounds;
    window_ = SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (!window_ && (settings.flags & Lib::HW_AA)) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.w, place.h, flags);
    }
    if (!window_) {
        std::string why = SDL_GetError();
        throw runtime::Error("Cannot create the window: " + why);
    }
    windowedX_ = static_cast<int32_t>(SDL_WINDOWPOS_CENTERED);
    windowedY_ = static_cast<int32_t>(SDL_WINDOWPOS_CENTERED);
    windowedWidth_ = w;
    windowedHeight_ = h;
    context_ = SDL_GL_CreateContext(sdlWindow(window_));
    if (!context_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(sdlWindow(window_));
        throw runtime::Error("Cannot create the GL context: " + why);
    }
    SDL_GL_MakeCurrent(sdlWindow(window_), context_);
    SDL_GL_SetSwapInterval((settings.flags & Lib::VSYNC) ? 1 : 0);
    if (!settings.icon.empty()) {
        // Through the image codec, so the icon's file is read within the image bound.
        std::string why;
        if (auto image = display::PngCodec::decodeFile(settings.icon, &why)) {
            if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
                    image->pixels.data(), image->width, image->height, 32, image->width * 4, SDL_PIXELFORMAT_ARGB8888)) {
                SDL_SetWindowIcon(sdlWindow(window_), icon);
                SDL_FreeSurface(icon);
            }
        } else {
            runtime::Trace::trace(runtime::Value("Warning: could not load the window icon \"" + settings.icon + "\" (" + why + ")"),
                                  {"platform/window/Window.cpp", __LINE__, "Window", "create", {}});
        }
    }
    SDL_ShowCursor(ui::Mouse::visible() ? SDL_ENABLE : SDL_DISABLE);
    // Long compositions come whole (SDL_TEXTEDITING_EXT) rather than cut to SDL's 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_StartTextInput();
    // No joystick subsystem: the window goes on without gamepad input.
    joysticks_.start();
    g_current = this;
    watchForALostDisplay();

    int ww = 0, wh = 0;
    SDL_GetWindowSize(sdlWindow(window_), &ww, &wh);
    stage_ = runtime::make<display::Stage>(ww, wh, settings.background);
    stage_->set_frameRate(settings.frameRate);
    if (settings.flags & Lib::FULLSCREEN) stage_->set_displayState(display::StageDisplayState::FULL_SCREEN);
    stage_->displayStateHandler = [this](display::StageDisplayState state) {
        setFullScreen(state != display::StageDisplayState::NORMAL);
    };
    auto [dw, dh] = drawableSize(window_);
    renderer_ = std::make_unique<gl::GlRenderer>(dw, dh);
    loop_ = std::make_unique<Loop>(stage_);
    loop_->setRenderFunction([this](display::Stage&) { renderFrame(); });
}

Window::~Window() {
    if (stage_) {
        stage_->displayStateHandler = nullptr;
        stage_->removeAllEventListeners();
    }
    SDL_GL_MakeCurrent(sdlWindow(window_), context_);
    renderer_.reset();
    loop_.reset();
    SDL_StopTextInput();
    if (buttonsDown_) SDL_CaptureMouse(SDL_FALSE);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(sdlWindow(window_));
    g_current = nullptr;
}

void Window::renderFrame() {
    // A frame that would draw what the window shows is not drawn again: the window keeps its
    // picture, so nothing is presented either.
    if (!frames_.prepare(*stage_, true, renderer_->width(), renderer_->height())) return;
    frames_.draw(*renderer_);
    SDL_GL_SwapWindow(sdlWindow(window_));
}

void Window::setFullScreen(bool fullScreen) {
    SDL_Window* window = sdlWindow(window_);
    const bool isFullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (fullScreen == isFullScreen) return;
    frames_.invalidate();
    // Without a window manager, marking a window full screen or windowed moves and resizes
    // nothing, so the window is given its place itself: first the display's bounds, and back
    // to where it was when it leaves.
    if (!fullScreen) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window, windowedX_, windowedY_);
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    windowedX_ = x;
    windowedY_ = y;
    windowedWidth_ = w;
    windowedHeight_ = h;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::flushKeys() {
    for (const auto& s : keys_.flush()) {
        stage_->setModifiers(s.ctrl, s.alt, s.shift);
        stage_->onKey(s.down, s.keyCode, s.charCode, s.keyLocation);
    }
}

void Window::handleEvent(const SDL_Event& event) {
    for (const auto& s : keys_.feed(event)) {
        stage_->setModifiers(s.ctrl, s.alt, s.shift);
        stage_->onKey(s.down, s.keyCode, s.charCode, s.keyLocation);
    }
    for (auto& j : joysticks_.feed(event)) stage_->onJoystick(j.type, j.device, j.id, j.x, j.y, std::move(j.axis));
    using Button = display::Stage::MouseButton;
    switch (event.type) {
        case SDL_QUIT: open_ = false; break;
        // Text follows the key stroke the translator completed with it above, so a key-down
        // always reaches the stage before its text; text without a key-down waiting (an input
        // method's commit, the rest of a long text) reaches it all the same.
        case SDL_TEXTINPUT:
            stage_->onTextInput(std::string(event.text.text, ::strnlen(event.text.text, sizeof event.text.text)));
            break;
        case SDL_TEXTEDITING:
            stage_->onTextComposition(std::string(event.edit.text, ::strnlen(event.edit.text, sizeof event.edit.text)),
                                      event.edit.start, event.edit.length);
            break;
        case SDL_TEXTEDITING_EXT:
            stage_->onTextComposition(event.editExt.text ? event.editExt.text : "", event.editExt.start,
                                      event.editExt.length);
            break;
        case SDL_MOUSEMOTION: stage_->onMouseMove(event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            Button button;
            if (event.button.button == SDL_BUTTON_LEFT) button = Button::Left;
            else if (event.button.button == SDL_BUTTON_MIDDLE) button = Button::Middle;
            else if (event.button.button == SDL_BUTTON_RIGHT) button = Button::Right;
            else break;
            // Capture while a button is held, so its release outside the window still comes.
            const int32_t bit = 1 << int(button);
            if (down) {
                if (!buttonsDown_ && window_) SDL_CaptureMouse(SDL_TRUE);
                buttonsDown_ |= bit;
            } else {
                buttonsDown_ &= ~bit;
                if (!buttonsDown_ && window_) SDL_CaptureMouse(SDL_FALSE);
            }
            stage_->onMouseButton(button, down, event.button.x, event.button.y);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int32_t delta = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            if (delta != 0) stage_->onMouseWheel(stage_->pointerX(), stage_->pointerY(), delta);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_LEAVE:
                    if (!buttonsDown_) stage_->onMouseLeave();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: stage_->onWindowFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    flushKeys();
                    keys_.clear();
                    stage_->onWindowFocus(false);
                    break;
                // The window's picture was lost or no longer fits: the next frame draws it whole.
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: frames_.invalidate(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    frames_.invalidate();
                    if (window_) {
                        auto [dw, dh] = drawableSize(window_);
                        renderer_->setSize(dw, dh);
                    }
                    stage_->onResize(event.window.data1, event.window.data2);
                    break;
                }
                default: break;
            }
            break;
        default: break;
    }
}

bool Window::step() {
    SDL_Event event;
    while (open_ && SDL_PollEvent(&event)) {
        handleEvent(event);
        // The long composition's text is the receiver's to free.
        if (event.type == SDL_TEXTEDITING_EXT) SDL_free(event.editExt.text);
    }
    flushKeys();
    if (!open_) return false;
    SDL_GL_MakeCurrent(sdlWindow(window_), context_);
    loop_->poll();
    return open_;
}

void Window::run() {
    // SDL turns SIGINT and SIGTERM into a quit request, so they end the loop as a close does.
    while (step()) {
        // Poll hooks (timers, sound completion) want a pass every few milliseconds.
        double wait = std::min(loop_->timeToNextFrame(), 4.0);
        if (wait >= 1) SDL_WaitEventTimeout(nullptr, int(wait));
    }
    stage_->onExit();
}

}  // namespace platform::window
