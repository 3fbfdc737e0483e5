/*
 * Sets up and tears down the GL objects that tests draw into: the window comes first because the
 * GL calls after it need its context, then a texture that becomes the framebuffer's colour
 * attachment.
 */
#include "tests/platform/gl/GlTestContext.h"

#include <epoxy/gl.h>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"

namespace gltest {

GlTestContext::GlTestContext(int32_t width, int32_t height) : width_(width), height_(height) {
    // With no display the window stays null and both GL names stay 0, so callers check ok() before
    // anything that calls GL.
    if (!platform::window::Window::displayAvailable()) return;
    platform::window::Window::Settings settings;
    settings.width = 64;
    settings.height = 64;
    settings.title = "GL test";
    window_ = std::make_unique<platform::window::Window>(settings);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Null data allocates the storage but leaves its pixels undefined until something is drawn or
    // cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlTestContext::~GlTestContext() {
    // The members outlive this body, so the window still exists while the names are deleted.
    if (!window_) return;
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void GlTestContext::bind() { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void GlTestContext::unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

runtime::Ref<platform::display::BitmapData> GlTestContext::renderWithGl(platform::display::Stage& stage) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    platform::gl::GlRenderer renderer(width_, height_, framebuffer_);
    stage.renderTo(renderer);
    // The read is given only a size, no framebuffer name, so it comes before framebuffer 0 is
    // bound again.
    auto out = platform::gl::GlRenderer::readFramebuffer(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

}  // namespace gltest
