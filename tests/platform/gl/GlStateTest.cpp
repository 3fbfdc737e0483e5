// The GL state the renderer keeps leaves out only calls that would set what the GL holds: a
// seeded random sweep of its calls, with code of someone else changing the GL behind its back
// (followed by a forget, as the renderer does after such code), textures made and deleted, and
// the vertex layout asked for; after every step the GL's own state, read back, is what every
// call made in full would have left.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <random>
#include <vector>

#include "platform/gl/GlState.h"
#include "tests/platform/gl/GlTestContext.h"

using platform::gl::GlState;

// Named, not anonymous: the unity build puts this file beside other tests with their own helpers.
namespace gl_state {

GLint integer(GLenum name) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

std::array<GLint, 4> box(GLenum name) {
    std::array<GLint, 4> v{};
    glGetIntegerv(name, v.data());
    return v;
}

GLuint linkedProgram() {
    auto shader = [](GLenum type, const char* source) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint vs = shader(GL_VERTEX_SHADER, "#version 120\nattribute vec4 aPos;\nvoid main() { gl_Position = aPos; }\n");
    GLuint fs = shader(GL_FRAGMENT_SHADER, "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return p;
}

// What the GL holds when every call is made: the values last asked for, by anyone.
struct Model {
    std::array<bool, GlState::kCapCount> caps{};
    GLuint framebuffer = 0;
    std::array<GLint, 4> viewport{}, scissor{};
    GLuint program = 0, arrayBuffer = 0, elementBuffer = 0, texture = 0;
    GLenum activeTexture = GL_TEXTURE0;
    std::map<GLuint, std::array<GLint, 2>> sampling;  // filter and wrap of each live texture
    std::array<bool, GlState::kAttribCount> attribs{};
    GlState::Blend blend = GlState::Blend::kReplace;
};

constexpr GLenum kCaps[GlState::kCapCount] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_STENCIL_TEST, GL_BLEND,
                                              GL_SCISSOR_TEST};

// The blend settings as the GL reports them: equations (colour, alpha) and functions.
std::array<GLint, 6> blendOf(GlState::Blend mode) {
    using B = GlState::Blend;
    const GLint add = GL_FUNC_ADD;
    switch (mode) {
        case B::kNormal: return {add, add, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        case B::kAdd: return {add, add, GL_ONE, GL_ONE, GL_ONE, GL_ONE};
        case B::kMultiply: return {add, add, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        case B::kScreen: return {add, add, GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        case B::kSubtract: return {GL_FUNC_REVERSE_SUBTRACT, add, GL_ONE, GL_ONE, GL_ZERO, GL_ONE};
        case B::kMultiplyFirst: return {add, add, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE};
        case B::kMultiplyRemainder:
            return {add, add, GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        case B::kReplace: return {add, add, GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    }
    return {};
}

std::array<GLint, 6> blendOfGl() {
    return {integer(GL_BLEND_EQUATION_RGB), integer(GL_BLEND_EQUATION_ALPHA), integer(GL_BLEND_SRC_RGB),
            integer(GL_BLEND_DST_RGB),      integer(GL_BLEND_SRC_ALPHA),      integer(GL_BLEND_DST_ALPHA)};
}

void expectHolds(const Model& m) {
    for (int c = 0; c < GlState::kCapCount; ++c) ASSERT_EQ(bool(glIsEnabled(kCaps[c])), m.caps[c]) << "cap " << c;
    ASSERT_EQ(GLuint(integer(GL_FRAMEBUFFER_BINDING)), m.framebuffer);
    ASSERT_EQ(box(GL_VIEWPORT), m.viewport);
    ASSERT_EQ(box(GL_SCISSOR_BOX), m.scissor);
    ASSERT_EQ(GLuint(integer(GL_CURRENT_PROGRAM)), m.program);
    ASSERT_EQ(GLuint(integer(GL_ARRAY_BUFFER_BINDING)), m.arrayBuffer);
    ASSERT_EQ(GLuint(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING)), m.elementBuffer);
    ASSERT_EQ(GLenum(integer(GL_ACTIVE_TEXTURE)), m.activeTexture);
    ASSERT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), m.texture);
    if (m.texture != 0) {
        GLint filter[2], wrap[2];
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter[0]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter[1]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap[0]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap[1]);
        const auto it = m.sampling.find(m.texture);
        // A texture's sampling as the GL makes it: mipmapped minification, linear
        // magnification, repeated.
        const std::array<GLint, 2> expected = it != m.sampling.end() ? it->second : std::array<GLint, 2>{-1, GL_REPEAT};
        if (expected[0] == -1) {
            ASSERT_EQ(filter[0], GL_NEAREST_MIPMAP_LINEAR);
            ASSERT_EQ(filter[1], GL_LINEAR);
        } else {
            ASSERT_EQ(filter[0], expected[0]);
            ASSERT_EQ(filter[1], expected[0]);
        }
        ASSERT_EQ(wrap[0], expected[1]);
        ASSERT_EQ(wrap[1], expected[1]);
    }
    for (GLuint a = 0; a < GlState::kAttribCount; ++a) {
        GLint on = 0;
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        ASSERT_EQ(bool(on), m.attribs[a]) << "attribute " << a;
    }
    ASSERT_EQ(blendOfGl(), blendOf(m.blend));
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace gl_state

using namespace gl_state;

TEST(GlStateTest, LeavesOutOnlyCallsThatWouldSetWhatTheGlHolds) {
    gltest::GlTestContext context(8, 8);
    if (!context.ok()) GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server) for the GL tests";
    GLuint framebuffers[2] = {0, 0};
    glGenFramebuffers(1, &framebuffers[1]);
    GLuint buffers[3] = {0, 0, 0};
    glGenBuffers(2, &buffers[1]);
    const GLuint programs[2] = {0, linkedProgram()};
    std::vector<GLuint> textures(3);
    glGenTextures(3, textures.data());
    for (GLuint t : textures) {
        glBindTexture(GL_TEXTURE_2D, t);  // made a texture by its first binding
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    int leftOut = 0;
    int reached = 0;
    Model m;  // its textures' sampling carries over from seed to seed, as the textures do
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        auto pick = [&](const auto& values) { return values[std::size_t(below(int(std::size(values))))]; };
        // The GL as it is now, read into the model; nothing known to the state.
        for (int c = 0; c < GlState::kCapCount; ++c) m.caps[c] = glIsEnabled(kCaps[c]);
        m.framebuffer = GLuint(integer(GL_FRAMEBUFFER_BINDING));
        m.viewport = box(GL_VIEWPORT);
        m.scissor = box(GL_SCISSOR_BOX);
        m.program = GLuint(integer(GL_CURRENT_PROGRAM));
        m.arrayBuffer = GLuint(integer(GL_ARRAY_BUFFER_BINDING));
        m.elementBuffer = GLuint(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING));
        m.activeTexture = GLenum(integer(GL_ACTIVE_TEXTURE));
        m.texture = GLuint(integer(GL_TEXTURE_BINDING_2D));
        for (GLuint a = 0; a < GlState::kAttribCount; ++a) {
            GLint on = 0;
            glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
            m.attribs[a] = on;
        }
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ZERO);
        m.blend = GlState::Blend::kReplace;
        GlState state;
        // The pointers' layout: the buffer and kind they were last set for, by the state's caller.
        std::optional<std::pair<GLuint, bool>> layout;
        for (int step = 0; step < 3000; ++step) {
            SCOPED_TRACE(step);
            const GLenum errorsBefore = glGetError();
            ASSERT_EQ(errorsBefore, GLenum(GL_NO_ERROR));
            // Mostly the state's own calls; now and then foreign code or a forget.
            const int drawn = below(40);
            const int op = drawn < 14 || drawn >= 16 ? drawn % 14 : drawn;
            switch (op) {
                case 0: {
                    const auto cap = GlState::Cap(below(GlState::kCapCount));
                    const bool on = below(2);
                    state.set(cap, on);
                    m.caps[cap] = on;
                    break;
                }
                case 1: {
                    const GLuint f = pick(framebuffers);
                    state.bindFramebuffer(f);
                    m.framebuffer = f;
                    break;
                }
                case 2: {
                    const std::array<GLint, 2> sizes[3] = {{8, 8}, {4, 6}, {1, 1}};
                    const auto size = pick(sizes);
                    state.viewport(size[0], size[1]);
                    m.viewport = {0, 0, size[0], size[1]};
                    break;
                }
                case 3: {
                    const std::array<GLint, 4> boxes[3] = {{0, 0, 8, 8}, {1, 2, 3, 4}, {0, 0, 0, 0}};
                    const auto b = pick(boxes);
                    state.scissor(b[0], b[1], b[2], b[3]);
                    m.scissor = b;
                    break;
                }
                case 4: {
                    const GLuint p = pick(programs);
                    state.useProgram(p);
                    m.program = p;
                    break;
                }
                case 5: {
                    const GLuint b = pick(buffers);
                    state.bindArrayBuffer(b);
                    m.arrayBuffer = b;
                    break;
                }
                case 6: {
                    const GLuint b = pick(buffers);
                    state.bindElementBuffer(b);
                    m.elementBuffer = b;
                    break;
                }
                case 7:
                    state.activeTextureZero();
                    m.activeTexture = GL_TEXTURE0;
                    break;
                case 8: {
                    const GLuint t = below(4) == 0 ? 0 : pick(textures);
                    state.bindTexture(t);
                    m.texture = t;
                    break;
                }
                case 9: {
                    if (m.texture == 0) break;
                    const GLint filters[2] = {GL_NEAREST, GL_LINEAR};
                    const GLint wraps[2] = {GL_CLAMP_TO_EDGE, GL_REPEAT};
                    const GLint filter = pick(filters), wrap = pick(wraps);
                    state.textureSampling(filter, wrap);
                    m.sampling[m.texture] = {filter, wrap};
                    break;
                }
                case 10: {
                    const auto a = GLuint(below(GlState::kAttribCount));
                    const bool on = below(2);
                    state.attribArray(a, on);
                    m.attribs[a] = on;
                    break;
                }
                case 11: {
                    const auto mode = GlState::Blend(below(8));
                    state.blend(mode);
                    m.blend = mode;
                    break;
                }
                case 12: {
                    // A texture deleted (often the bound one) and another made in its place,
                    // which the GL may give the same name.
                    const std::size_t k = std::size_t(below(int(textures.size())));
                    const GLuint gone = below(2) ? m.texture : textures[k];
                    if (gone == 0) break;
                    glDeleteTextures(1, &gone);
                    state.textureMadeOrDeleted(gone);
                    if (m.texture == gone) m.texture = 0;
                    m.sampling.erase(gone);
                    GLuint made = 0;
                    glGenTextures(1, &made);
                    state.textureMadeOrDeleted(made);
                    m.sampling.erase(made);
                    for (GLuint& t : textures)
                        if (t == gone) t = made;
                    // Made a texture by a first binding behind the state's back, then bound
                    // again through it.
                    glBindTexture(GL_TEXTURE_2D, made);
                    glBindTexture(GL_TEXTURE_2D, m.texture);
                    break;
                }
                case 13: {
                    // The vertex layout: set by the caller where the state asks for it (never
                    // for no buffer).
                    if (m.arrayBuffer == 0) break;
                    const bool lean = below(2);
                    if (state.needsAttribLayout(lean)) {
                        glVertexAttribPointer(0, lean ? 4 : 2, GL_FLOAT, GL_FALSE, 0, nullptr);
                        layout = std::make_pair(m.arrayBuffer, lean);
                        ++reached;
                    } else {
                        ASSERT_TRUE(layout);
                        ASSERT_EQ(layout->first, m.arrayBuffer);
                        ASSERT_EQ(layout->second, lean);
                        GLint bound = 0, size = 0;
                        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &bound);
                        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
                        ASSERT_EQ(GLuint(bound), m.arrayBuffer);
                        ASSERT_EQ(size, lean ? 4 : 2);
                        ++leftOut;
                    }
                    break;
                }
                case 14: {
                    // Code of someone else changes the GL directly; the state is told to forget.
                    const int what = below(6);
                    if (what == 0) {
                        glDisable(GL_SCISSOR_TEST);
                        m.caps[GlState::kScissorTest] = false;
                    } else if (what == 1) {
                        glBindTexture(GL_TEXTURE_2D, 0);
                        m.texture = 0;
                    } else if (what == 2) {
                        glScissor(2, 2, 2, 2);
                        m.scissor = {2, 2, 2, 2};
                    } else if (what == 3) {
                        glUseProgram(0);
                        m.program = 0;
                    } else if (what == 4) {
                        glBlendFunc(GL_ONE, GL_ZERO);
                        glBlendEquation(GL_FUNC_ADD);
                        m.blend = GlState::Blend::kReplace;
                    } else {
                        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
                        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
                        m.arrayBuffer = buffers[1];
                        layout.reset();
                    }
                    state.forget();
                    break;
                }
                default:
                    state.forget();
                    break;
            }
            expectHolds(m);
            if (HasFatalFailure()) return;
        }
    }
    // Both answers of the layout were seen.
    EXPECT_GT(leftOut, 20);
    EXPECT_GT(reached, 20);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (GLuint a = 0; a < GlState::kAttribCount; ++a) glDisableVertexAttribArray(a);
    glDeleteTextures(GLsizei(textures.size()), textures.data());
    glDeleteBuffers(2, &buffers[1]);
    glDeleteProgram(programs[1]);
    glDeleteFramebuffers(1, &framebuffers[1]);
}
