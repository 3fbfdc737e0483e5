/*
 * Applies a fragment shader to a whole frame. capture redirects drawing into the effect's own
 * framebuffer, and render later draws the texture behind it as a full-screen quad into renderTo.
 * set_to chains effects by pointing renderTo at the next one's framebuffer. construct creates the
 * GL objects and the shader, rebuild replaces those that depend on the stage size, and destroy
 * deletes them. One flag, usable_, gates both capture and render, so a frame is not captured
 * without being drawn.
 */
#include "voruda/effects/postprocess/PostProcess.h"

#include <algorithm>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/display/Stage.h"
#include "platform/gl/Float32Array.h"
#include "platform/gl/GL.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/effects/postprocess/Shader.h"
#include "voruda/effects/postprocess/Uniform.h"

namespace voruda::effects::postprocess {

using platform::gl::GL;
using runtime::Ref;
using runtime::Value;

namespace {

// Callers pass their own method name and __LINE__, so the trace points at the place that reports
// and not at this helper.
void postProcessTrace(const std::string& text, const char* method, int line) {
    runtime::Trace::trace(Value(text),
                          {"voruda/effects/postprocess/PostProcess.cpp", line, "PostProcess", method, {}});
}

}  // namespace

// Two triangles of three vertices, each vertex being x, y, u, v. Positions from -1 to 1 span the
// viewport and map to texture coordinates from 0 to 1: the corner (-1, -1) samples (0, 0) and (1,
// 1) samples (1, 1). The stride and offsets in render depend on this layout.
std::vector<double> PostProcess::get_vertices() {
    return {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
}

void PostProcess::construct(const std::string& fragmentShader) {
    // Every GL call below would be undefined without the window's context (a headless run).
    if (!GL::hasContext()) throw runtime::Error("PostProcess needs a current GL context (the window's GL renderer)");
    time = 0;
    defaultFramebuffer = 0;
    OpenGLView::construct();
    // The handlers belong to the effect's own view, so a strong reference captured in them would
    // form a cycle and keep the effect alive.
    runtime::WeakRef<PostProcess> self = std::static_pointer_cast<PostProcess>(shared_from_this());
    set_render([self](const platform::geom::Rectangle& rect) {
        if (auto effect = self.lock()) effect->render(rect);
    });
    set_skipped([self] {
        if (auto effect = self.lock()) effect->skipped();
    });
    uniforms = {};

    // Must exist before rebuild, which attaches the texture and the depth buffer to it; the status
    // check has to wait for both.
    framebuffer = GL::createFramebuffer();
    rebuild();
    // The status of the effect's own framebuffer, not of whatever is bound.
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    int32_t status = GL::checkFramebufferStatus(GL::FRAMEBUFFER);
    GL::bindFramebuffer(GL::FRAMEBUFFER, defaultFramebuffer);
    if (status == GL::FRAMEBUFFER_INCOMPLETE_ATTACHMENT)
        postProcessTrace("FRAMEBUFFER_INCOMPLETE_ATTACHMENT", "new", __LINE__);
    else if (status == GL::FRAMEBUFFER_UNSUPPORTED)
        postProcessTrace("GL_FRAMEBUFFER_UNSUPPORTED", "new", __LINE__);
    else if (status != GL::FRAMEBUFFER_COMPLETE)
        postProcessTrace("Check frame buffer: " + std::to_string(status), "new", __LINE__);

    buffer = GL::createBuffer();
    GL::bindBuffer(GL::ARRAY_BUFFER, buffer);
    GL::bufferData(GL::ARRAY_BUFFER, platform::gl::Float32Array(get_vertices()), GL::STATIC_DRAW);
    GL::bindBuffer(GL::ARRAY_BUFFER, 0);

    auto source = platform::assets::Assets::getText(fragmentShader);
    if (!source) postProcessTrace("PostProcess: no fragment shader asset \"" + fragmentShader + "\"", "new", __LINE__);
    postProcessShader = runtime::make<Shader>(std::vector<Shader::Source>{
        {VERTEX_SHADER, false},
        {source.value_or(std::string()), true},
    });

    // A name the linked program does not use has location -1, which GL ignores when render sets
    // the uniform.
    imageUniform = postProcessShader->uniform("uImage0");
    timeUniform = postProcessShader->uniform("uTime");
    resolutionUniform = postProcessShader->uniform("uResolution");
    vertexSlot = postProcessShader->attribute("aVertex");
    texCoordSlot = postProcessShader->attribute("aTexCoord");
    // Both conditions count: a missing asset makes the effect unusable even if the program links.
    usable_ = source.has_value() && postProcessShader->linked;
}

// Only stores the value; render sends it to GL, so no program has to be bound here. The location
// is looked up the first time a name is set and reused afterwards. A name the shader lacks throws
// and is not stored.
void PostProcess::setUniform(const std::string& uniform, double value) {
    if (auto* known = uniforms.find(uniform)) {
        (*known)->value = value;
        return;
    }
    int32_t location = postProcessShader ? postProcessShader->uniform(uniform) : -1;
    if (location == -1) throw runtime::Error("Uniform with name \"" + uniform + "\" could not be found.");
    uniforms.set(uniform, runtime::make<Uniform>(location, value));
}

// With effects A and B, A.set_to(B) makes A draw into B's framebuffer, and B.set_to(null) makes B
// draw into the default one. Only the GL name is copied: it stays valid through B's rebuild, which
// keeps the framebuffer, but not through B's destroy.
Ref<PostProcess> PostProcess::set_to(const Ref<PostProcess>& next) {
    renderTo = next ? next->framebuffer : defaultFramebuffer;
    return next;
}

void PostProcess::rebuild() {
    if (destroyed_) return;
    // Bound first because createTexture and createRenderbuffer attach to whichever framebuffer is
    // bound.
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    // The old names must be deleted before the create calls overwrite them. They are still 0 on
    // the first call, from construct.
    if (texture != 0) GL::deleteTexture(texture);
    if (renderbuffer != 0) GL::deleteRenderbuffer(renderbuffer);
    auto stage = VorG::get_stage();
    // Kept for render, whose viewport and uResolution must match the size of the texture. Without
    // a stage both are 0.
    screenWidth = stage ? stage->get_stageWidth() : 0;
    screenHeight = stage ? stage->get_stageHeight() : 0;
    createTexture(screenWidth, screenHeight);
    createRenderbuffer(screenWidth, screenHeight);
    GL::bindFramebuffer(GL::FRAMEBUFFER, defaultFramebuffer);
}

// Needs the effect's framebuffer bound, and overwrites the texture field without deleting its old
// value; rebuild takes care of both.
void PostProcess::createTexture(int32_t width, int32_t height) {
    if (destroyed_) return;
    texture = GL::createTexture();
    GL::bindTexture(GL::TEXTURE_2D, texture);
    // The null data reserves storage without filling it; capture clears it before anything is
    // drawn.
    GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGB, width, height, 0, GL::RGB, GL::UNSIGNED_BYTE, nullptr);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_S, GL::CLAMP_TO_EDGE);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_T, GL::CLAMP_TO_EDGE);
    // GL's default minifying filter reads mipmaps. This texture has none, so without this line it
    // would be incomplete and could not be sampled properly.
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MIN_FILTER, GL::LINEAR);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MAG_FILTER, GL::LINEAR);
    GL::framebufferTexture2D(GL::FRAMEBUFFER, GL::COLOR_ATTACHMENT0, GL::TEXTURE_2D, texture, 0);
}

// Gives the capture a depth buffer of the texture's size, so drawing into it can be depth tested.
// It has the same preconditions as createTexture.
void PostProcess::createRenderbuffer(int32_t width, int32_t height) {
    if (destroyed_) return;
    renderbuffer = GL::createRenderbuffer();
    GL::bindRenderbuffer(GL::RENDERBUFFER, renderbuffer);
    GL::renderbufferStorage(GL::RENDERBUFFER, GL::DEPTH_COMPONENT16, width, height);
    GL::framebufferRenderbuffer(GL::FRAMEBUFFER, GL::DEPTH_ATTACHMENT, GL::RENDERBUFFER, renderbuffer);
}

void PostProcess::capture() {
    // An unusable effect never draws its capture onto the screen: the frame stays where it was.
    if (!usable_) return;
    // Left bound on return, so that what is drawn next lands in the texture until another
    // framebuffer is bound.
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    GL::clear(GL::COLOR_BUFFER_BIT | GL::DEPTH_BUFFER_BIT);
}

void PostProcess::update(double elapsed) { time += elapsed; }

// The rectangle is ignored: the quad covers the whole stage size stored by rebuild.
void PostProcess::render(const platform::geom::Rectangle&) {
    if (!usable_) return;
    GL::bindFramebuffer(GL::FRAMEBUFFER, renderTo);
    GL::viewport(0, 0, screenWidth, screenHeight);

    // Must come before the uniform calls below, which act on the program in use.
    GL::useProgram(postProcessShader->program);
    GL::enableVertexAttribArray(vertexSlot);
    GL::enableVertexAttribArray(texCoordSlot);

    GL::activeTexture(GL::TEXTURE0);
    GL::bindTexture(GL::TEXTURE_2D, texture);
    GL::enable(GL::TEXTURE_2D);

    GL::bindBuffer(GL::ARRAY_BUFFER, buffer);
    // The stride is 16 bytes, four floats of 4 bytes each; u and v start after x and y, at byte 8.
    // The last argument is an offset into the buffer bound just above.
    GL::vertexAttribPointer(vertexSlot, 2, GL::FLOAT, false, 16, 0);
    GL::vertexAttribPointer(texCoordSlot, 2, GL::FLOAT, false, 16, 8);

    // A sampler takes the number of a texture unit, here 0 for TEXTURE0, and not the texture's
    // name.
    GL::uniform1i(imageUniform, 0);
    GL::uniform1f(timeUniform, time);
    GL::uniform2f(resolutionUniform, screenWidth, screenHeight);
    for (const auto& [name, uniform] : uniforms) GL::uniform1f(uniform->id, uniform->value);

    GL::drawArrays(GL::TRIANGLES, 0, 6);

    // Undoes the bindings made above, so that later drawing does not inherit this effect's buffer,
    // texture or program.
    GL::bindBuffer(GL::ARRAY_BUFFER, 0);
    GL::disable(GL::TEXTURE_2D);
    GL::bindTexture(GL::TEXTURE_2D, 0);
    GL::disableVertexAttribArray(vertexSlot);
    GL::disableVertexAttribArray(texCoordSlot);
    GL::useProgram(0);
    GL::bindFramebuffer(GL::FRAMEBUFFER, defaultFramebuffer);

    // getError returns a recorded error and clears it, so the one found here may stem from an
    // earlier GL call.
    if (GL::getError() == GL::INVALID_FRAMEBUFFER_OPERATION)
        postProcessTrace("INVALID_FRAMEBUFFER_OPERATION!!", "render", __LINE__);
}

void PostProcess::skipped() {
    // Limits the message to one per effect, however often the view is skipped.
    if (warnedSkipped_) return;
    warnedSkipped_ = true;
    postProcessTrace("PostProcess: not applied by a renderer without GL", "render", __LINE__);
}

void PostProcess::destroy() {
    if (destroyed_) return;
    // Set before anything is torn down: a call that comes back to destroy or rebuild during the
    // removal below returns at once.
    destroyed_ = true;
    usable_ = false;
    // Keeps the effect alive to the end of this method, even if the chain held the last other
    // reference.
    auto self = std::static_pointer_cast<PostProcess>(shared_from_this());
    if (VorG::game) {
        const auto& chain = VorG::game->postProcesses;
        if (std::find(chain.begin(), chain.end(), self) != chain.end()) VorG::removePostProcess(self);
    }
    // The names belong to the window's context; without it there is nothing to delete.
    if (GL::hasContext()) {
        if (framebuffer != 0) GL::deleteFramebuffer(framebuffer);
        if (renderbuffer != 0) GL::deleteRenderbuffer(renderbuffer);
        if (texture != 0) GL::deleteTexture(texture);
        if (buffer != 0) GL::deleteBuffer(buffer);
    }
    if (postProcessShader) postProcessShader->destroy();
    // 0 is GL's name for no object, so the deleted names are not kept.
    framebuffer = renderbuffer = texture = buffer = 0;
    renderTo = defaultFramebuffer;
    OpenGLView::destroy();
}

runtime::ClassInfo& PostProcess::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.effects.postprocess.PostProcess", &platform::gl::OpenGLView::staticClassInfo());
        runtime::ClassBuilder<PostProcess>(i)
            .constructor<std::string>()
            .field("screenWidth", &PostProcess::screenWidth)
            .field("screenHeight", &PostProcess::screenHeight)
            .field("postProcessShader", &PostProcess::postProcessShader)
            .field("time", &PostProcess::time)
            .field("vertexSlot", &PostProcess::vertexSlot)
            .field("texCoordSlot", &PostProcess::texCoordSlot)
            .field("imageUniform", &PostProcess::imageUniform)
            .field("resolutionUniform", &PostProcess::resolutionUniform)
            .field("timeUniform", &PostProcess::timeUniform)
            .property("usable", &PostProcess::usable)
            .method("setUniform", &PostProcess::setUniform)
            .method("set_to", &PostProcess::set_to)
            .method("rebuild", &PostProcess::rebuild)
            .method("createTexture", &PostProcess::createTexture)
            .method("createRenderbuffer", &PostProcess::createRenderbuffer)
            .method("capture", &PostProcess::capture)
            .method("update", &PostProcess::update)
            .method("destroy", &PostProcess::destroy)
            .staticProperty("VERTEX_SHADER", [] { return std::string(VERTEX_SHADER); })
            .staticProperty("vertices", &PostProcess::get_vertices)
            .staticMethod("get_vertices", &PostProcess::get_vertices);
        // `to` is write only: it reads as null.
        i.addProperty(
            "to", [](runtime::Object&) { return Value(); },
            [](runtime::Object& o, const Value& v) { static_cast<PostProcess&>(o).set_to(v.as<PostProcess>()); });
        // GL names read by name as Ints.
        auto glName = [&i](const char* name, uint32_t PostProcess::*member) {
            // The member pointer is captured by value because the getter outlives this function's
            // scope. No setter is passed.
            i.addProperty(name,
                          [member](runtime::Object& o) { return Value(int32_t(static_cast<PostProcess&>(o).*member)); });
        };
        glName("framebuffer", &PostProcess::framebuffer);
        glName("renderbuffer", &PostProcess::renderbuffer);
        glName("texture", &PostProcess::texture);
        glName("buffer", &PostProcess::buffer);
        glName("renderTo", &PostProcess::renderTo);
        glName("defaultFramebuffer", &PostProcess::defaultFramebuffer);
        return i;
    }();
    return info;
}

}  // namespace voruda::effects::postprocess
