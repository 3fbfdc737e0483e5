#include "platform/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsSegment.h"
#include "platform/display/Tilesheet.h"
#include "platform/gl/GlState.h"
#include "platform/render/ClipLayer.h"
#include "platform/render/PixelGeometry.h"
#include "platform/render/Premultiplied.h"
#include "platform/render/SolidRectangles.h"
#include "platform/render/VectorCache.h"
#include "runtime/Error.h"

namespace platform::gl {

namespace {

using render::PixelGeometry;

constexpr GLuint kPos = 0, kUv = 1, kMul = 2, kOff = 3, kClamp = 4;
// No clamp: texture coordinates of repeating triangles wrap freely.
constexpr float kNoClamp = 1e30f;

const char* kVertexShader = R"(#version 120
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aMul;
attribute vec4 aOff;
attribute vec4 aClamp;
uniform vec2 uSize;
uniform float uFlip;
varying vec2 vUv;
varying vec4 vMul;
varying vec4 vOff;
varying vec4 vClamp;
void main() {
    vec2 n = aPos / uSize * 2.0 - 1.0;
    gl_Position = vec4(n.x, n.y * uFlip, 0.0, 1.0);
    vUv = aUv;
    vMul = aMul;
    vOff = aOff;
    vClamp = aClamp;
}
)";

// Textures hold premultiplied colour; the colour transform works on the straight colour.
// Coordinates are held between the centres of the source rectangle's edge texels, so smooth
// sampling never reads a neighbour outside it (a tile of a sheet, as the CPU renderer does).
const char* kFragmentShader = R"(#version 120
uniform sampler2D uTex;
varying vec2 vUv;
varying vec4 vMul;
varying vec4 vOff;
varying vec4 vClamp;
void main() {
    vec4 t = texture2D(uTex, clamp(vUv, vClamp.xy, vClamp.zw));
    vec3 c = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
    vec4 u = clamp(vec4(c, t.a) * vMul + vOff, 0.0, 1.0);
    gl_FragColor = vec4(u.rgb * u.a, u.a);
}
)";

// The common case: colour multipliers within 0..1 and no offsets, premultiplied into one packed
// colour before upload, so the fragment samples and multiplies and nothing else. (For a
// premultiplied texel t and multipliers m the full shader gives (t.rgb · m.rgb · m.a, t.a · m.a),
// the same as t · (m.rgb · m.a, m.a).)
// The corner's position and texture coordinate come as one attribute (x, y, u, v).
const char* kLeanVertexShader = R"(#version 120
attribute vec4 aPos;
attribute vec4 aMul;
uniform vec2 uSize;
uniform float uFlip;
varying vec2 vUv;
varying vec4 vMul;
void main() {
    vec2 n = aPos.xy / uSize * 2.0 - 1.0;
    gl_Position = vec4(n.x, n.y * uFlip, 0.0, 1.0);
    vUv = aPos.zw;
    vMul = aMul;
}
)";

const char* kLeanFragmentShader = R"(#version 120
uniform sampler2D uTex;
varying vec2 vUv;
varying vec4 vMul;
void main() {
    gl_FragColor = texture2D(uTex, vUv) * vMul;
}
)";

// A lean batch whose every multiplier is one (the packed bytes all 255, exactly 1.0 once
// normalised): the product is the texel itself, so the fragment only samples. It shares the
// lean vertex shader; the multiplier it passes goes unread and the linker drops it.
const char* kPlainFragmentShader = R"(#version 120
uniform sampler2D uTex;
varying vec2 vUv;
void main() {
    gl_FragColor = texture2D(uTex, vUv);
}
)";

// Whether the lean shader gives this transform's colours: multipliers within 0..1, no offsets.
bool leanColor(const geom::ColorTransform& c) {
    auto unit = [](double m) { return m >= 0 && m <= 1; };
    return unit(c.redMultiplier) && unit(c.greenMultiplier) && unit(c.blueMultiplier) && unit(c.alphaMultiplier) &&
           c.redOffset == 0 && c.greenOffset == 0 && c.blueOffset == 0 && c.alphaOffset == 0;
}

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        glDeleteShader(shader);
        throw runtime::Error(std::string("GL renderer shader: ") + log);
    }
    return shader;
}

void colorOf(const geom::ColorTransform& c, float mul[4], float off[4]) {
    mul[0] = float(c.redMultiplier);
    mul[1] = float(c.greenMultiplier);
    mul[2] = float(c.blueMultiplier);
    mul[3] = float(c.alphaMultiplier);
    off[0] = float(c.redOffset / 255);
    off[1] = float(c.greenOffset / 255);
    off[2] = float(c.blueOffset / 255);
    off[3] = float(c.alphaOffset / 255);
}

GlState::Blend blendOf(display::BlendMode mode) {
    using display::BlendMode;
    switch (mode) {
        case BlendMode::ADD: return GlState::Blend::kAdd;
        case BlendMode::MULTIPLY: return GlState::Blend::kMultiply;
        case BlendMode::SCREEN: return GlState::Blend::kScreen;
        case BlendMode::SUBTRACT: return GlState::Blend::kSubtract;
        default: return GlState::Blend::kNormal;
    }
}

}  // namespace

GlRenderer::GlRenderer(int32_t width, int32_t height, uint32_t ownFramebuffer)
    : width_(std::max(1, width)), height_(std::max(1, height)), ownFramebuffer_(ownFramebuffer) {}

GlRenderer::~GlRenderer() {
    if (!initialised_) return;
    releaseTextures();
    for (GLuint t : retired_) glDeleteTextures(1, &t);
    for (const LayerTarget& t : layerTargets_) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.texture);
    }
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteBuffers(1, &leanBuffer_);
    glDeleteBuffers(1, &quadIndices_);
    glDeleteProgram(full_.name);
    glDeleteProgram(lean_.name);
    glDeleteProgram(plain_.name);
}

void GlRenderer::setSize(int32_t width, int32_t height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

GlRenderer::Program GlRenderer::link(const char* vertexSource, const char* fragmentSource, bool full) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    Program p;
    p.name = glCreateProgram();
    glAttachShader(p.name, vs);
    glAttachShader(p.name, fs);
    glBindAttribLocation(p.name, kPos, "aPos");
    if (full) glBindAttribLocation(p.name, kUv, "aUv");
    glBindAttribLocation(p.name, kMul, "aMul");
    if (full) {
        glBindAttribLocation(p.name, kOff, "aOff");
        glBindAttribLocation(p.name, kClamp, "aClamp");
    }
    glLinkProgram(p.name);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(p.name);
        throw runtime::Error("GL renderer: the shader program does not link");
    }
    p.size = glGetUniformLocation(p.name, "uSize");
    p.flip = glGetUniformLocation(p.name, "uFlip");
    p.texture = glGetUniformLocation(p.name, "uTex");
    return p;
}

void GlRenderer::initialise() {
    full_ = link(kVertexShader, kFragmentShader, true);
    lean_ = link(kLeanVertexShader, kLeanFragmentShader, false);
    plain_ = link(kLeanVertexShader, kPlainFragmentShader, false);
    glGenBuffers(1, &buffer_);
    glGenBuffers(1, &leanBuffer_);
    canMap_ = epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_map_buffer_range");
    mapping_ = mappingAsked_ && canMap_;
    glGenBuffers(1, &quadIndices_);
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize_ = maxSize;
    initialised_ = true;
}

void GlRenderer::setBufferMapping(bool on) {
    if (!levels_.empty()) flush();
    mappingAsked_ = on;
    if (initialised_) mapping_ = on && canMap_;
    leanStore_.reset();
    leanBase_ = nullptr;
    leanCapacity_ = 0;
}

void GlRenderer::forgetState() {
    state_.forget();
    for (Program* p : {&full_, &lean_, &plain_}) p->uniformsKnown = false;
}

void GlRenderer::applyState() {
    const Level& level = top();
    state_.bindFramebuffer(level.framebuffer);
    state_.viewport(level.width, level.height);
    state_.set(GlState::kDepthTest, false);
    state_.set(GlState::kCullFace, false);
    state_.set(GlState::kStencilTest, false);
    state_.set(GlState::kBlend, true);
    state_.set(GlState::kScissorTest, true);
    auto [x0, x1] = PixelGeometry::centreRange(level.clip.x, level.clip.x + level.clip.width, level.width);
    auto [y0, y1] = PixelGeometry::centreRange(level.clip.y, level.clip.y + level.clip.height, level.height);
    state_.scissor(x0, level.flip ? level.height - y1 : y0, x1 - x0, y1 - y0);
}

void GlRenderer::handOver() {
    for (GLuint index : {kPos, kUv, kMul, kOff, kClamp}) state_.attribArray(index, false);
    state_.bindArrayBuffer(0);
    state_.bindElementBuffer(0);
    state_.useProgram(0);
    state_.bindTexture(0);
    state_.set(GlState::kScissorTest, false);
    state_.set(GlState::kBlend, false);
    state_.blend(GlState::Blend::kReplace);
}

void GlRenderer::begin(std::optional<uint32_t> background, const geom::Rectangle* clip) {
    if (!initialised_) initialise();
    // Anything may have changed the GL's state since the last frame.
    forgetState();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    state_.framebufferBound(GLuint(bound));
    levels_.clear();
    vertices_.clear();
    unmapLean();
    leanQuads_ = 0;
    plainBatch_ = true;
    drawCalls_ = 0;
    programDraws_ = {};
    clears_ = 0;
    Level base;
    base.framebuffer = GLuint(bound);
    base.width = width_;
    base.height = height_;
    base.clip = {0, 0, double(width_), double(height_)};
    if (clip) base.clip = base.clip.intersection(*clip);
    levels_.push_back(base);
    if (background && base.framebuffer == ownFramebuffer_) {
        // The whole surface, whatever the clip: cleared before the scissor is on.
        state_.bindFramebuffer(base.framebuffer);
        state_.set(GlState::kScissorTest, false);
        double a = double((*background >> 24) & 0xFF) / 255;
        glClearColor(float(((*background >> 16) & 0xFF) / 255.0 * a), float(((*background >> 8) & 0xFF) / 255.0 * a),
                     float((*background & 0xFF) / 255.0 * a), float(a));
        glClear(GL_COLOR_BUFFER_BIT);
    }
    applyState();
}

void GlRenderer::end() {
    if (levels_.empty()) return;
    while (levels_.size() > 1) popClip();
    flush();
    for (GLuint t : retired_) deleteTexture(t);
    retired_.clear();
    // Layer targets no clip of this frame used go; the others wait for the next frame.
    for (auto it = layerTargets_.begin(); it != layerTargets_.end();) {
        if (!it->used) {
            glDeleteFramebuffers(1, &it->framebuffer);
            deleteTexture(it->texture);
            it = layerTargets_.erase(it);
        } else {
            it->used = false;
            it->busy = false;
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            deleteTexture(it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    handOver();
    state_.bindFramebuffer(top().framebuffer);
    levels_.clear();
}

void GlRenderer::releaseTextures() {
    for (auto& [bitmap, texture] : textures_) deleteTexture(texture.name);
    textures_.clear();
}

void GlRenderer::deleteTexture(uint32_t name) {
    glDeleteTextures(1, &name);
    state_.textureMadeOrDeleted(name);
}

uint32_t GlRenderer::makeTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    state_.textureMadeOrDeleted(name);
    return name;
}

geom::Matrix GlRenderer::toSurface(const geom::Matrix& m) const {
    geom::Matrix out = m;
    out.concat(top().toSurface);
    return out;
}

bool GlRenderer::clipEmpty() const { return !(top().clip.width > 0) || !(top().clip.height > 0); }

void GlRenderer::pushClip(const geom::Rectangle& rect, const geom::Matrix& matrix) {
    if (levels_.empty()) begin(std::nullopt, nullptr);
    flush();
    geom::Matrix m = toSurface(matrix);
    Level next = top();
    next.isLayer = false;
    next.layerTexture = 0;
    if (PixelGeometry::axisAligned(m)) {
        next.clip = top().clip.intersection(PixelGeometry::boundsOf(rect, m));
        levels_.push_back(next);
        applyState();
        return;
    }
    // A turned or skewed clip: an offscreen layer in the clip's own coordinates at the
    // surface's resolution, as the CPU renderer does it.
    const double limit = std::min<double>(4096, maxTextureSize_ > 0 ? maxTextureSize_ : 4096);
    const auto plan = render::ClipLayer::plan(rect, matrix, m, limit);
    if (!plan) {
        next.clip = {};
        levels_.push_back(next);
        applyState();
        return;
    }
    const LayerTarget& target = layerTarget(plan->width, plan->height);
    next.width = plan->width;
    next.height = plan->height;
    next.flip = false;
    next.isLayer = true;
    next.toSurface = plan->toLayer;
    next.back = plan->back;
    next.clip = plan->clip;
    next.framebuffer = target.framebuffer;
    next.layerTexture = target.texture;
    levels_.push_back(next);
    applyState();
    state_.set(GlState::kScissorTest, false);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    state_.set(GlState::kScissorTest, true);
}

const GlRenderer::LayerTarget& GlRenderer::layerTarget(int32_t width, int32_t height) {
    // A layer's texture is read by batches drawn later in the frame, so a target serves one
    // clip a frame; the next frame's clips take the same targets again.
    for (LayerTarget& t : layerTargets_) {
        if (t.busy || t.width != width || t.height != height) continue;
        t.busy = t.used = true;
        return t;
    }
    LayerTarget t;
    t.width = width;
    t.height = height;
    t.busy = t.used = true;
    t.texture = makeTexture();
    state_.bindTexture(t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &t.framebuffer);
    state_.bindFramebuffer(t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    ++layerTargetsMade_;
    layerTargets_.push_back(t);
    return layerTargets_.back();
}

void GlRenderer::popClip() {
    if (levels_.size() <= 1) return;
    flush();
    Level done = levels_.back();
    levels_.pop_back();
    applyState();
    if (!done.isLayer || clipEmpty()) return;
    quad(done.layerTexture, done.width, done.height, {0, 0, double(done.width), double(done.height)}, done.back,
         geom::ColorTransform(), display::BlendMode::NORMAL, true);
}

uint32_t GlRenderer::textureOf(const display::BitmapData& bitmap) {
    std::weak_ptr<const runtime::Object> owner = bitmap.weak_from_this();
    const int32_t w = bitmap.get_width();
    const int32_t h = bitmap.get_height();
    auto it = textures_.find(&bitmap);
    if (it != textures_.end()) {
        const auto& known = it->second.owner;
        // Another bitmap at the address of a dead one: its texture may still be in the batch.
        if (known.owner_before(owner) || owner.owner_before(known) || known.expired()) {
            retired_.push_back(it->second.name);
            textures_.erase(it);
            it = textures_.end();
        }
    }
    if (owner.expired()) {
        // Not held by a reference: drawn once, deleted with the frame.
        const GLuint name = makeTexture();
        retired_.push_back(name);
        upload(name, bitmap);
        return name;
    }
    if (it == textures_.end()) {
        Texture t;
        t.owner = owner;
        t.name = makeTexture();
        it = textures_.emplace(&bitmap, t).first;
        upload(t.name, bitmap);
    } else if (it->second.version != bitmap.version() || it->second.width != w || it->second.height != h) {
        if (batch_.texture == it->second.name) flush();
        upload(it->second.name, bitmap);
    }
    it->second.version = bitmap.version();
    it->second.width = w;
    it->second.height = h;
    return it->second.name;
}

void GlRenderer::upload(uint32_t name, const display::BitmapData& bitmap) {
    const std::size_t w = std::size_t(bitmap.get_width());
    const std::size_t h = std::size_t(bitmap.get_height());
    const uint32_t* px = bitmap.pixelData();
    const uint32_t opaque = bitmap.get_transparent() ? 0u : 0xFF000000u;
    uploadBuffer_.resize(w * h * 4);
    uint8_t* rgba = uploadBuffer_.data();
    for (std::size_t i = 0; i < w * h; ++i) {
        const uint32_t p = render::Premultiplied::fromStraight(px[i] | opaque);
        rgba[4 * i] = uint8_t(p >> 16);
        rgba[4 * i + 1] = uint8_t(p >> 8);
        rgba[4 * i + 2] = uint8_t(p);
        rgba[4 * i + 3] = uint8_t(p >> 24);
    }
    state_.bindTexture(name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(w), GLsizei(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    ++uploads_;
}

void GlRenderer::setBatch(const Batch& b) {
    if (b.texture == batch_.texture && b.blend == batch_.blend && b.smooth == batch_.smooth &&
        b.repeat == batch_.repeat && b.lean == batch_.lean)
        return;
    flush();
    batch_ = b;
}

void GlRenderer::useProgram(bool lean) {
    const bool plain = lean && plainBatch_;
    Program& p = plain ? plain_ : lean ? lean_ : full_;
    const Level& level = top();
    state_.useProgram(p.name);
    const float flip = level.flip ? -1.0f : 1.0f;
    if (!p.uniformsKnown || p.width != level.width || p.height != level.height || p.flipped != flip) {
        glUniform2f(p.size, float(level.width), float(level.height));
        glUniform1f(p.flip, flip);
        glUniform1i(p.texture, 0);
        p.uniformsKnown = true;
        p.width = level.width;
        p.height = level.height;
        p.flipped = flip;
    }
    state_.activeTextureZero();
    state_.bindArrayBuffer(lean && mapping_ ? leanBuffer_ : buffer_);
    state_.attribArray(kPos, true);
    state_.attribArray(kMul, !plain);
    state_.attribArray(kUv, !lean);
    state_.attribArray(kOff, !lean);
    state_.attribArray(kClamp, !lean);
    if (!state_.needsAttribLayout(lean)) return;
    if (lean) {
        const GLsizei stride = sizeof(QuadVertex);
        glVertexAttribPointer(kPos, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
        glVertexAttribPointer(kMul, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, mul)));
        return;
    }
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kMul, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mul)));
    glVertexAttribPointer(kOff, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, off)));
    glVertexAttribPointer(kClamp, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, clamp)));
}

void GlRenderer::stream(const void* data, std::size_t bytes) {
    // One buffer for the renderer's life, orphaned at each batch: the driver hands it fresh
    // storage holding the batch (while the GPU may still read the old) in one call. Storage
    // asked for empty and then written would first be cleared by a software driver (Mesa's).
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}

void GlRenderer::bindQuadIndices(std::size_t quads) {
    state_.bindElementBuffer(quadIndices_);
    if (quads <= quadIndexCapacity_) return;
    // Shared by every quad batch: quad k is the triangles (4k, 4k+1, 4k+2) and (4k, 4k+2, 4k+3).
    quadIndexCapacity_ = std::max<std::size_t>({quads, 2 * quadIndexCapacity_, 1024});
    std::vector<uint32_t> indices(quadIndexCapacity_ * 6);
    for (std::size_t k = 0; k < quadIndexCapacity_; ++k) {
        const auto first = uint32_t(4 * k);
        const uint32_t pattern[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        std::copy(pattern, pattern + 6, indices.begin() + std::ptrdiff_t(6 * k));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

void GlRenderer::unmapLean() {
    if (!mapping_ || !leanBase_) return;
    state_.bindArrayBuffer(leanBuffer_);
    // GL_FALSE: the store was lost while mapped (a display mode change, say); the corners
    // written into it are gone, and the batch is dropped rather than drawn from garbage.
    if (glUnmapBuffer(GL_ARRAY_BUFFER) != GL_TRUE) leanQuads_ = 0;
    leanBase_ = nullptr;
}

GlRenderer::QuadVertex* GlRenderer::leanSpace(std::size_t quads) {
    if (leanBase_ && quads <= leanCapacity_ - leanQuads_) return leanBase_ + 4 * leanQuads_;
    const std::size_t need = leanQuads_ + quads;
    const std::size_t grown = std::max<std::size_t>({need, 2 * leanCapacity_, 1024});
    if (mapping_) {
        // A mapped store does not grow in place: what the batch holds so far is drawn (the same
        // batch goes on: the pixels are those of one draw), and the store is made large enough
        // for the whole batch, so the next frames draw it at once.
        if (leanBase_) flush();
        state_.bindArrayBuffer(leanBuffer_);
        if (need > leanCapacity_) {
            leanCapacity_ = grown;
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(leanCapacity_ * 4 * sizeof(QuadVertex)), nullptr,
                         GL_STREAM_DRAW);
        }
        // Invalidated: the GL need not keep (or wait for) what earlier batches left there.
        void* p = glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(leanCapacity_ * 4 * sizeof(QuadVertex)),
                                   GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
        if (p) {
            leanBase_ = static_cast<QuadVertex*>(p);
            return leanBase_;
        }
        // No mapping after all: the renderer's own storage from here on.
        mapping_ = false;
        leanCapacity_ = 0;
        leanQuads_ = 0;
    }
    if (quads > leanCapacity_ - leanQuads_ || !leanStore_) {
        const std::size_t size = std::max<std::size_t>({leanQuads_ + quads, 2 * leanCapacity_, 1024});
        std::unique_ptr<QuadVertex[]> store(new QuadVertex[4 * size]);
        if (leanQuads_) std::copy(leanStore_.get(), leanStore_.get() + 4 * leanQuads_, store.get());
        leanStore_ = std::move(store);
        leanCapacity_ = size;
    }
    leanBase_ = leanStore_.get();
    return leanBase_ + 4 * leanQuads_;
}

void GlRenderer::flush() {
    const bool lean = batch_.lean;
    unmapLean();
    if (lean ? leanQuads_ == 0 : vertices_.empty()) return;
    int64_t& programDraws = !lean ? programDraws_.general : plainBatch_ ? programDraws_.plain : programDraws_.tinting;
    useProgram(lean);
    state_.bindTexture(batch_.texture);
    state_.textureSampling(batch_.smooth ? GL_LINEAR : GL_NEAREST, batch_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    std::size_t triangles = 0;
    if (lean) {
        if (!mapping_) stream(leanStore_.get(), leanQuads_ * 4 * sizeof(QuadVertex));
        const std::size_t quads = leanQuads_;
        bindQuadIndices(quads);
        triangles = 2 * quads;
    } else {
        stream(vertices_.data(), vertices_.size() * sizeof(Vertex));
        triangles = vertices_.size() / 3;
    }
    auto drawRange = [lean](std::size_t firstTriangle, std::size_t count) {
        if (lean) {
            glDrawElements(GL_TRIANGLES, GLsizei(3 * count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(3 * firstTriangle * sizeof(uint32_t)));
        } else {
            glDrawArrays(GL_TRIANGLES, GLint(3 * firstTriangle), GLsizei(3 * count));
        }
    };
    if (batch_.blend == display::BlendMode::MULTIPLY && top().isLayer) {
        // Two passes a triangle, so a triangle that overlaps an earlier one of the batch
        // multiplies with what that one left, as the CPU renderer composites them in turn.
        for (std::size_t t = 0; t < triangles; ++t) {
            state_.blend(GlState::Blend::kMultiplyFirst);
            drawRange(t, 1);
            state_.blend(GlState::Blend::kMultiplyRemainder);
            drawRange(t, 1);
            drawCalls_ += 2;
            programDraws += 2;
        }
    } else {
        state_.blend(blendOf(batch_.blend));
        drawRange(0, triangles);
        ++drawCalls_;
        ++programDraws;
    }
    vertices_.clear();
    leanQuads_ = 0;
    plainBatch_ = true;
}

void GlRenderer::vertex(double x, double y, double u, double v, const float mul[4], const float off[4],
                        const float clamp[4]) {
    Vertex out{float(x), float(y), float(u), float(v), {mul[0], mul[1], mul[2], mul[3]},
               {off[0], off[1], off[2], off[3]}, {clamp[0], clamp[1], clamp[2], clamp[3]}};
    vertices_.push_back(out);
}

void GlRenderer::quad(uint32_t texture, double tw, double th, const geom::Rectangle& src, const geom::Matrix& m,
                      const geom::ColorTransform& color, display::BlendMode blend, bool smooth) {
    if (!smooth && leanColor(color)) {
        leanQuad(texture, tw, th, src, m, color, blend);
        return;
    }
    setBatch({texture, blend, smooth, false});
    float mul[4], off[4];
    colorOf(color, mul, off);
    const double lx[4] = {0, src.width, src.width, 0};
    const double ly[4] = {0, 0, src.height, src.height};
    geom::Point p[4];
    double u[4], v[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = m.transformPoint({lx[i], ly[i]});
        u[i] = (src.x + lx[i]) / tw;
        v[i] = (src.y + ly[i]) / th;
    }
    // The texels the source rectangle touches, [x0, x1) × [y0, y1), held at their centres.
    const double x0 = std::floor(src.x), y0 = std::floor(src.y);
    const double x1 = std::min(tw, std::ceil(src.x + src.width));
    const double y1 = std::min(th, std::ceil(src.y + src.height));
    const float clamp[4] = {float((x0 + 0.5) / tw), float((y0 + 0.5) / th), float((x1 - 0.5) / tw),
                            float((y1 - 0.5) / th)};
    for (int i : {0, 1, 2, 0, 2, 3}) vertex(p[i].x, p[i].y, u[i], v[i], mul, off, clamp);
}

void GlRenderer::leanQuad(uint32_t texture, double tw, double th, const geom::Rectangle& src, const geom::Matrix& m,
                          const geom::ColorTransform& color, display::BlendMode blend) {
    setBatch({texture, blend, false, false, true});
    const double a = color.alphaMultiplier;
    const uint8_t mul[4] = {LeanTiles::unitByte(color.redMultiplier * a),
                            LeanTiles::unitByte(color.greenMultiplier * a),
                            LeanTiles::unitByte(color.blueMultiplier * a), LeanTiles::unitByte(a)};
    leanCorners(tw, th, src, m, mul);
}

void GlRenderer::leanCorners(double tw, double th, const geom::Rectangle& src, const geom::Matrix& m,
                             const uint8_t (&mul)[4]) {
    // Corners 0 and 3 share a texture column, 1 and 2 another; 0 and 1 a row, 2 and 3 another:
    // each is divided once, by the same sum as before.
    const float u0 = float(src.x / tw), u1 = float((src.x + src.width) / tw);
    const float v0 = float(src.y / th), v1 = float((src.y + src.height) / th);
    const geom::Point p0 = m.transformPoint({0, 0});
    const geom::Point p1 = m.transformPoint({src.width, 0});
    const geom::Point p2 = m.transformPoint({src.width, src.height});
    const geom::Point p3 = m.transformPoint({0, src.height});
    const uint8_t r = mul[0], g = mul[1], b = mul[2], al = mul[3];
    // The room first: taking it may draw the batch so far and start it again as plain, so the
    // quad's multiplier is counted in the batch it goes into.
    QuadVertex* out = leanSpace(1);
    if ((r & g & b & al) != 255) plainBatch_ = false;
    out[0] = {float(p0.x), float(p0.y), u0, v0, {r, g, b, al}};
    out[1] = {float(p1.x), float(p1.y), u1, v0, {r, g, b, al}};
    out[2] = {float(p2.x), float(p2.y), u1, v1, {r, g, b, al}};
    out[3] = {float(p3.x), float(p3.y), u0, v1, {r, g, b, al}};
    ++leanQuads_;
}

// What one tile list needs while its records are decoded one by one.
struct GlRenderer::TileRun {
    GlRenderer* renderer;
    uint32_t texture;
    int32_t width, height;
    const geom::Matrix* matrix;
    const geom::ColorTransform* color;
    display::BlendMode blend;
    bool smooth;
    bool onStage;  // at the frame's own level: the surface matrix is the identity
};

bool GlRenderer::startTiles(const display::BitmapData& bitmap, const geom::Matrix& matrix,
                            const geom::ColorTransform& color, display::BlendMode blend, bool smooth, TileRun& run) {
    if (levels_.empty()) begin(std::nullopt, nullptr);
    const int32_t w = bitmap.get_width();
    const int32_t h = bitmap.get_height();
    if (clipEmpty() || bitmap.disposed() || w <= 0 || h <= 0 || !bitmap.pixelData()) return false;
    if (w > maxTextureSize_ || h > maxTextureSize_) return false;
    // The texture is looked up once for the whole list; each tile then goes as drawBitmap
    // would send it, by the same sums.
    const geom::Matrix& surface = top().toSurface;
    run = {this, textureOf(bitmap), w, h, &matrix, &color, blend, smooth,
           surface.a == 1 && surface.b == 0 && surface.c == 0 && surface.d == 1 && surface.tx == 0 && surface.ty == 0};
    return true;
}

void GlRenderer::tile(const TileRun& run, const render::TileQuad& tile) {
    const geom::Rectangle whole(0, 0, double(run.width), double(run.height));
    geom::Rectangle src = tile.sourceRect.intersection(whole);
    if (!(src.width > 0) || !(src.height > 0)) return;
    geom::Matrix m = tile.matrix;
    m.concat(*run.matrix);
    if (src.x != tile.sourceRect.x || src.y != tile.sourceRect.y) {
        geom::Matrix shift(1, 0, 0, 1, src.x - tile.sourceRect.x, src.y - tile.sourceRect.y);
        shift.concat(m);
        m = shift;
    }
    // Concatenating the identity changes no bit, so it is skipped.
    quad(run.texture, run.width, run.height, src, run.onStage ? m : toSurface(m), tileColor(tile, *run.color),
         tileBlend(tile, run.blend), run.smooth);
}

void GlRenderer::drawTiles(const display::BitmapData& bitmap, std::span<const render::TileQuad> quads,
                           const geom::Matrix& matrix, const geom::ColorTransform& color, display::BlendMode blend,
                           bool smooth) {
    TileRun run{};
    if (!startTiles(bitmap, matrix, color, blend, smooth, run)) return;
    for (const render::TileQuad& t : quads) tile(run, t);
}

void GlRenderer::rectRecords(const TileRun& run, std::span<const double> records, int32_t flags) {
    using display::Tilesheet;
    const bool rgb = (flags & Tilesheet::TILE_RGB) != 0;
    const bool alpha = (flags & Tilesheet::TILE_ALPHA) != 0;
    const auto stride = static_cast<std::size_t>(Tilesheet::recordLength(flags));
    const display::BlendMode flagBlend = Tilesheet::blendOf(flags);
    const display::BlendMode blend = flagBlend != display::BlendMode::NORMAL ? flagBlend : run.blend;
    const std::size_t count = records.size() / stride;
    // At the frame's own level, under no transform and no colour of its own, a tile's matrix and
    // multipliers are its record's: concatenating the identity changes no value (a zero's sign
    // at most, which places no corner elsewhere).
    const geom::Matrix& outer = *run.matrix;
    const bool direct = run.onStage && !run.smooth && !rgb && run.color->isIdentity() && outer.a == 1 &&
                        outer.b == 0 && outer.c == 0 && outer.d == 1 && outer.tx == 0 && outer.ty == 0;
    if (direct) {
        leanRecords(run, records.data(), count, stride, alpha, blend);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) record(run, records.data() + i * stride, blend, rgb, alpha);
}

void GlRenderer::record(const TileRun& run, const double* f, display::BlendMode blend, bool rgb, bool alpha) {
    // tx, ty, region x, y, width, height, a, b, c, d, [red, green, blue], [alpha]: the
    // tile's origin is the region's top-left corner.
    const double a = f[6], b = f[7], c = f[8], d = f[9];
    const double tx = f[0] - (a * 0.0 + c * 0.0);
    const double ty = f[1] - (b * 0.0 + d * 0.0);
    const geom::Rectangle rect(f[2], f[3], f[4], f[5]);
    // A tile that cannot be placed is not drawn (v - v is 0 for every finite v, NaN otherwise).
    const double finite = (a - a) + (b - b) + (c - c) + (d - d) + (tx - tx) + (ty - ty) + (rect.x - rect.x) +
                          (rect.y - rect.y) + (rect.width - rect.width) + (rect.height - rect.height);
    if (!(finite == 0)) return;
    const geom::Rectangle src = rect.intersection({0, 0, double(run.width), double(run.height)});
    if (!(src.width > 0) || !(src.height > 0)) return;
    geom::Matrix m(a, b, c, d, tx, ty);
    m.concat(*run.matrix);
    if (src.x != rect.x || src.y != rect.y) {
        geom::Matrix shift(1, 0, 0, 1, src.x - rect.x, src.y - rect.y);
        shift.concat(m);
        m = shift;
    }
    const double* tint = f + 10;
    geom::ColorTransform color;
    if (rgb) {
        color.redMultiplier = tint[0];
        color.greenMultiplier = tint[1];
        color.blueMultiplier = tint[2];
        tint += 3;
    }
    if (alpha) color.alphaMultiplier = tint[0];
    color.concat(*run.color);
    quad(run.texture, run.width, run.height, src, run.onStage ? m : toSurface(m), color, blend, run.smooth);
}

void GlRenderer::leanRecords(const TileRun& run, const double* f, std::size_t count, std::size_t stride,
                             bool alpha, display::BlendMode blend) {
    if (alpha) leanRun<true>(run, f, count, stride, blend);
    else leanRun<false>(run, f, count, stride, blend);
}

template <bool Alpha>
void GlRenderer::leanRun(const TileRun& run, const double* f, std::size_t count, std::size_t stride,
                         display::BlendMode blend) {
    const LeanTiles::Sheet sheet(run.width, run.height);
    const double* const end = f + count * stride;
    while (f != end) {
        // Up to the next lean record: records not drawn, and those drawn the general way.
        uint8_t mul = 255;
        const LeanTiles::Way way = LeanTiles::judge(f, Alpha, sheet, mul);
        if (way != LeanTiles::Way::Lean) {
            if (way == LeanTiles::Way::General) record(run, f, blend, false, Alpha);
            f += stride;
            continue;
        }
        // The lean batch and room for the rest of the run, taken at the first lean record and
        // again after one that went the general way (which may have drawn or changed the
        // batch): once for a stretch of lean records.
        setBatch({run.texture, blend, false, false, true});
        QuadVertex* out = leanSpace(std::size_t(end - f) / stride);
        bool plain = true;  // every multiplier written in this stretch is one
        LeanTiles::Way next = LeanTiles::Way::Lean;
        for (; f != end; f += stride) {
            next = LeanTiles::put<Alpha>(f, sheet, out, plain);
            if (next == LeanTiles::Way::Lean) out += 4;
            else if (next == LeanTiles::Way::General) break;
        }
        leanQuads_ = std::size_t(out - leanBase_) / 4;
        if (!plain) plainBatch_ = false;
        if (next == LeanTiles::Way::General) {
            record(run, f, blend, false, Alpha);
            f += stride;
        }
    }
}

void GlRenderer::drawTileSegment(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                                 const geom::ColorTransform& color, display::BlendMode blend) {
    // Each record goes to the vertex list as it is decoded: no list of decoded tiles between.
    TileRun run{};
    if (!startTiles(*segment.sheet->get_bitmap(), matrix, color, blend, segment.smooth, run)) return;
    using display::Tilesheet;
    const int32_t flags = segment.tileFlags;
    if ((flags & Tilesheet::TILE_RECT) && (flags & Tilesheet::TILE_TRANS_2x2) && !(flags & Tilesheet::TILE_ORIGIN)) {
        rectRecords(run, segment.tileData, flags);
        return;
    }
    segment.sheet->forEachTile(
        segment.tileData, segment.tileFlags, -1,
        [](void* context, const render::TileQuad& t) {
            const auto& r = *static_cast<const TileRun*>(context);
            r.renderer->tile(r, t);
        },
        &run);
}

void GlRenderer::drawBitmap(const display::BitmapData& bitmap, const geom::Rectangle& sourceRect,
                            const geom::Matrix& matrix, const geom::ColorTransform& color,
                            display::BlendMode blend, bool smooth) {
    if (levels_.empty()) begin(std::nullopt, nullptr);
    const int32_t w = bitmap.get_width();
    const int32_t h = bitmap.get_height();
    if (clipEmpty() || bitmap.disposed() || w <= 0 || h <= 0 || !bitmap.pixelData()) return;
    if (w > maxTextureSize_ || h > maxTextureSize_) return;
    geom::Rectangle src = sourceRect.intersection({0, 0, double(w), double(h)});
    if (!(src.width > 0) || !(src.height > 0)) return;
    geom::Matrix m = matrix;
    // The part of sourceRect cut off at the left or top moves the rest along.
    geom::Matrix shift(1, 0, 0, 1, src.x - sourceRect.x, src.y - sourceRect.y);
    shift.concat(m);
    uint32_t texture = textureOf(bitmap);
    quad(texture, w, h, src, toSurface(shift), color, blend, smooth);
}

void GlRenderer::drawTriangles(const display::GraphicsSegment& segment, const geom::Matrix& matrix,
                               const geom::ColorTransform& color, display::BlendMode blend) {
    if (levels_.empty()) begin(std::nullopt, nullptr);
    if (clipEmpty()) return;
    const auto& fill = segment.triangleFill;
    if (fill.kind == display::GraphicsFill::Kind::Gradient) return;
    const bool textured = fill.kind == display::GraphicsFill::Kind::Bitmap && fill.bitmap &&
                          fill.bitmap->get_width() > 0 && fill.bitmap->get_height() > 0 &&
                          fill.bitmap->pixelData();
    if (fill.kind == display::GraphicsFill::Kind::Bitmap && !textured) return;
    geom::Matrix m = toSurface(matrix);
    geom::Matrix fillInverse = fill.matrix;
    fillInverse.invert();
    const double bw = textured ? fill.bitmap->get_width() : 1;
    const double bh = textured ? fill.bitmap->get_height() : 1;
    display::BlendMode mode = segment.blend != display::BlendMode::NORMAL ? segment.blend : blend;
    uint32_t texture = textured ? textureOf(*fill.bitmap) : white_;
    setBatch({texture, mode, textured && fill.smooth, textured && fill.repeat});

    geom::ColorTransform base = color;
    if (!textured) {
        // White texels tinted to the fill colour, then the call's transform.
        geom::ColorTransform solid(((fill.color >> 16) & 0xFF) / 255.0, ((fill.color >> 8) & 0xFF) / 255.0,
                                   (fill.color & 0xFF) / 255.0, std::clamp(fill.alpha, 0.0, 1.0));
        solid.concat(color);
        base = solid;
    }
    // The whole bitmap: a repeating fill wraps, another one stops at its edge texels.
    const float clamp[4] = {textured && !fill.repeat ? float(0.5 / bw) : -kNoClamp,
                            textured && !fill.repeat ? float(0.5 / bh) : -kNoClamp,
                            textured && !fill.repeat ? float(1 - 0.5 / bw) : kNoClamp,
                            textured && !fill.repeat ? float(1 - 0.5 / bh) : kNoClamp};
    const bool perVertexColor = !segment.colors.empty();
    for (std::size_t t = 0; t + 2 < segment.indices.size(); t += 3) {
        std::size_t idx[3];
        if (!triangleCorners(segment, t, idx)) continue;
        geom::ColorTransform tint = base;
        if (perVertexColor) {
            // As the CPU renderer: one tint per triangle.
            tint = cornerTint(segment, idx);
            tint.concat(base);
        }
        float mul[4], off[4];
        colorOf(tint, mul, off);
        for (std::size_t i : idx) {
            double x = segment.vertices[2 * i];
            double y = segment.vertices[2 * i + 1];
            geom::Point p = m.transformPoint({x, y});
            double u = 0.5, v = 0.5;
            if (textured) {
                if (2 * i + 1 < segment.uvs.size()) {
                    u = segment.uvs[2 * i];
                    v = segment.uvs[2 * i + 1];
                } else {
                    geom::Point uv = fillInverse.transformPoint({x, y});
                    u = uv.x / bw;
                    v = uv.y / bh;
                }
            }
            vertex(p.x, p.y, u, v, mul, off, clamp);
        }
    }
}

void GlRenderer::drawVector(const display::Graphics& graphics, std::size_t segmentIndex,
                            const geom::Matrix& matrix, const geom::ColorTransform& color,
                            display::BlendMode blend) {
    if (levels_.empty()) begin(std::nullopt, nullptr);
    if (clipEmpty()) return;
    const geom::Matrix m = toSurface(matrix);
    if (render::SolidRectangles::collect(graphics, segmentIndex, m, color, top().clip, rects_)) {
        // Each rectangle tints the white texel to its colour before the call's transform.
        const float clamp[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        for (const render::SolidRectangles::Rect& r : rects_) {
            geom::ColorTransform tint(((r.argb >> 16) & 0xFF) / 255.0, ((r.argb >> 8) & 0xFF) / 255.0,
                                      (r.argb & 0xFF) / 255.0, (r.argb >> 24) / 255.0);
            tint.concat(color);
            float mul[4], off[4];
            colorOf(tint, mul, off);
            // An opaque rectangle over anything leaves its own colour: a scissored clear.
            if (blend == display::BlendMode::NORMAL && clearRect(r, mul, off)) continue;
            setBatch({white_, blend, false, false});
            const auto corners = render::SolidRectangles::triangles(r);
            for (std::size_t i = 0; i < 6; ++i)
                vertex(corners[2 * i], corners[2 * i + 1], 0.5, 0.5, mul, off, clamp);
        }
        return;
    }
    render::VectorLayer layer = render::VectorCache::rasterise(graphics, segmentIndex, m, top().clip);
    if (!layer.bitmap || layer.bitmap->get_width() <= 0 || layer.bitmap->get_height() <= 0) return;
    const auto& b = *layer.bitmap;
    uint32_t texture = textureOf(b);
    quad(texture, b.get_width(), b.get_height(), b.get_rect(), geom::Matrix(1, 0, 0, 1, layer.x, layer.y), color,
         blend, false);
}

bool GlRenderer::clearRect(const render::SolidRectangles::Rect& r, const float mul[4], const float off[4]) {
    // The colours the shader would give the white texel, clamped as it clamps them.
    auto channel = [&](int i) { return std::clamp(mul[i] + off[i], 0.0f, 1.0f); };
    if (!(channel(3) >= 1.0f)) return false;
    const Level& level = top();
    auto [cx0, cx1] = PixelGeometry::centreRange(level.clip.x, level.clip.x + level.clip.width, level.width);
    auto [cy0, cy1] = PixelGeometry::centreRange(level.clip.y, level.clip.y + level.clip.height, level.height);
    // The rectangle's corners lie on whole pixels: it covers the pixels [left, right) × [top, bottom).
    const int32_t x0 = std::max(cx0, int32_t(std::clamp(r.left, 0.0, double(level.width))));
    const int32_t x1 = std::min(cx1, int32_t(std::clamp(r.right, 0.0, double(level.width))));
    const int32_t y0 = std::max(cy0, int32_t(std::clamp(r.top, 0.0, double(level.height))));
    const int32_t y1 = std::min(cy1, int32_t(std::clamp(r.bottom, 0.0, double(level.height))));
    if (x1 <= x0 || y1 <= y0) return true;
    // What was batched before lies under the rectangle.
    flush();
    state_.scissor(x0, level.flip ? level.height - y1 : y0, x1 - x0, y1 - y0);
    glClearColor(channel(0), channel(1), channel(2), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    state_.scissor(cx0, level.flip ? level.height - cy1 : cy0, cx1 - cx0, cy1 - cy0);
    ++clears_;
    return true;
}

void GlRenderer::runForeign(const std::function<void()>& code) {
    if (levels_.empty()) {
        code();
        return;
    }
    flush();
    handOver();
    state_.bindFramebuffer(top().framebuffer);
    auto restore = [this] {
        // The code may have set anything.
        forgetState();
        if (levels_.size() == 1) {
            GLint bound = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            levels_[0].framebuffer = GLuint(bound);
            state_.framebufferBound(GLuint(bound));
        }
        batch_ = Batch{};
        applyState();
    };
    try {
        code();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

runtime::Ref<display::BitmapData> GlRenderer::readFramebuffer(int32_t width, int32_t height) {
    auto out = runtime::make<display::BitmapData>(std::max(1, width), std::max(1, height), false, 0xFF000000u);
    std::vector<uint8_t> rgba(std::size_t(out->get_width()) * std::size_t(out->get_height()) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out->get_width(), out->get_height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    uint32_t* px = out->pixelData();
    const int32_t w = out->get_width();
    const int32_t h = out->get_height();
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = rgba.data() + std::size_t(h - 1 - y) * std::size_t(w) * 4;
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = row + 4 * x;
            px[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    out->touch();
    return out;
}

}  // namespace platform::gl
