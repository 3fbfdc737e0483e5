#pragma once

#include <cstdint>
#include <memory>

#include "platform/window/Window.h"
#include "runtime/Ref.h"

namespace platform::display {
class BitmapData;
class Stage;
}  // namespace platform::display

namespace gltest {

// A small hidden window for its GL context, and an offscreen framebuffer of a given size
// that the renderer under test draws into (the window's own pixels are not read back: a
// hidden window owns none). Null window when there is no display.
class GlTestContext {
public:
    GlTestContext(int32_t width, int32_t height);
    ~GlTestContext();

    bool ok() const { return window_ != nullptr; }
    uint32_t framebuffer() const { return framebuffer_; }
    platform::window::Window& window() { return *window_; }

    void bind();
    void unbind();
    // The stage drawn by a GL renderer into the framebuffer, read back.
    runtime::Ref<platform::display::BitmapData> renderWithGl(platform::display::Stage& stage);

private:
    int32_t width_;
    int32_t height_;
    std::unique_ptr<platform::window::Window> window_;
    uint32_t framebuffer_ = 0;
    uint32_t texture_ = 0;
};

}  // namespace gltest
