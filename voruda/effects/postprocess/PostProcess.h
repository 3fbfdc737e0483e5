#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "platform/gl/OpenGLView.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ref.h"

namespace voruda::effects::postprocess {

class Shader;
class Uniform;

// A full-screen fragment shader over the game's picture. The game object captures the frame
// into the first effect's framebuffer (a colour texture of the stage's size and a depth
// buffer); when the window's GL renderer reaches the view, it draws one quad that samples the
// captured picture through the shader into the next effect's framebuffer, or onto the window.
// Install it with VorG::addPostProcess.
//
// The effect needs the window's GL context: without one its construction is refused. An effect
// whose shader does not compile or link, or whose shader asset is missing, is unusable: its
// capture and render do nothing and the facade never chains it. Renderers without GL skip it,
// with one warning. destroy frees its GL objects.
class PostProcess : public platform::gl::OpenGLView {
    RUNTIME_CLASS(PostProcess)

public:
    // The pass-through vertex shader (CR LF line ends, tab indents).
    static constexpr const char VERTEX_SHADER[] =
        "\r\n#ifdef GL_ES\r\n\tprecision mediump float;\r\n#endif\r\n\r\n"
        "attribute vec2 aVertex;\r\nattribute vec2 aTexCoord;\r\nvarying vec2 vTexCoord;\r\n\r\n"
        "void main() {\r\n\tvTexCoord = aTexCoord;\r\n\tgl_Position = vec4(aVertex, 0.0, 1.0);\r\n}";
    // The full-screen quad: six vertices of x, y (clip space), u, v; a new list on every call.
    static std::vector<double> get_vertices();

    // fragmentShader is the id of a text asset holding the fragment shader's source.
    void construct(const std::string& fragmentShader);

    // Sets a custom float uniform, sent from the next render on. Its location is looked up at
    // the first call for the name; a name the program lacks raises an error and changes
    // nothing.
    void setUniform(const std::string& uniform, double value);
    // Where the effect draws: next's framebuffer, or the window's with null. Returns next.
    runtime::Ref<PostProcess> set_to(const runtime::Ref<PostProcess>& next);
    // Makes the capture target again at the stage's current size (window pixels).
    void rebuild();
    void createTexture(int32_t width, int32_t height);
    void createRenderbuffer(int32_t width, int32_t height);
    // Binds the effect's framebuffer and clears it: the frame's drawing goes there.
    void capture();
    void update(double elapsed);
    // The view's render function; the rectangle is not used.
    void render(const platform::geom::Rectangle& rect);
    // Takes the effect out of the game's chain, deletes its GL objects (with a current
    // context) and leaves a view that renders nothing. A second call does nothing.
    void destroy() override;

    bool usable() const { return usable_; }

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    uint32_t framebuffer = 0;
    uint32_t renderbuffer = 0;
    uint32_t texture = 0;
    runtime::Ref<Shader> postProcessShader;
    uint32_t buffer = 0;
    uint32_t renderTo = 0;
    // Always 0: binding it selects the window's own framebuffer.
    uint32_t defaultFramebuffer = 0;
    double time = 0;
    int32_t vertexSlot = -1;
    int32_t texCoordSlot = -1;
    int32_t imageUniform = -1;
    int32_t resolutionUniform = -1;
    int32_t timeUniform = -1;
    runtime::OrderedMap<std::string, runtime::Ref<Uniform>> uniforms;

private:
    void skipped();

    bool usable_ = false;
    bool destroyed_ = false;
    bool warnedSkipped_ = false;
};

}  // namespace voruda::effects::postprocess
