/*
 * Each setter compares the requested value with the one recorded here and calls the GL only when
 * they differ. An empty optional stands for unknown and lets the call through, which is how
 * forget() makes the next calls reach the GL. Sampling and attribute layout are remembered against
 * the texture or array buffer recorded as bound, so the bind has to come before textureSampling()
 * or needsAttribLayout().
 */
#include "platform/gl/GlState.h"

#include <epoxy/gl.h>

namespace platform::gl {

namespace {

// Indexed by GlState::Cap, so the order here must follow that enum: a swapped pair would switch
// the wrong capability.
constexpr GLenum kCaps[GlState::kCapCount] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_STENCIL_TEST, GL_BLEND,
                                              GL_SCISSOR_TEST};

// Stores the value and says whether it differs from the one known (or none is known).
template <class T>
bool changes(std::optional<T>& known, const T& value) {
    if (known && *known == value) return false;
    known = value;
    return true;
}

}  // namespace

// Assigning a fresh object empties every optional and sends nothing to the GL. A field added later
// is covered too, provided its default means unknown.
void GlState::forget() { *this = GlState(); }

void GlState::set(Cap cap, bool on) {
    if (!changes(caps_[cap], on)) return;
    if (on) glEnable(kCaps[cap]);
    else glDisable(kCaps[cap]);
}

void GlState::bindFramebuffer(uint32_t framebuffer) {
    if (changes(framebuffer_, framebuffer)) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GlState::viewport(int32_t width, int32_t height) {
    if (changes(viewport_, Rect{0, 0, width, height})) glViewport(0, 0, width, height);
}

void GlState::scissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (changes(scissor_, Rect{x, y, width, height})) glScissor(x, y, width, height);
}

void GlState::useProgram(uint32_t program) {
    if (changes(program_, program)) glUseProgram(program);
}

void GlState::bindArrayBuffer(uint32_t buffer) {
    if (changes(arrayBuffer_, buffer)) glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GlState::bindElementBuffer(uint32_t buffer) {
    if (changes(elementBuffer_, buffer)) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

void GlState::activeTextureZero() {
    if (activeTextureZero_) return;
    glActiveTexture(GL_TEXTURE0);
    activeTextureZero_ = true;
}

void GlState::bindTexture(uint32_t texture) {
    if (changes(texture_, texture)) glBindTexture(GL_TEXTURE_2D, texture);
}

void GlState::textureSampling(int32_t filter, int32_t wrap) {
    // Two empty optionals compare equal, so both are first tested for a value; otherwise an
    // unknown binding would pass for known sampling.
    if (sampledTexture_ && texture_ && *sampledTexture_ == *texture_ && filter_ == filter && wrap_ == wrap) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Copies an empty optional when the binding is unknown, so the next call sends the parameters
    // again. One texture is remembered at a time: sampling A, B, then A sends them three times.
    sampledTexture_ = texture_;
    filter_ = filter;
    wrap_ = wrap;
}

void GlState::textureMadeOrDeleted(uint32_t texture) {
    // The GL may hand out a deleted name again, so sampling remembered under it can't be kept.
    if (sampledTexture_ == texture) sampledTexture_.reset();
    if (texture_ == texture) texture_ = 0;
}

void GlState::attribArray(uint32_t index, bool on) {
    // The index isn't checked and must be below kAttribCount.
    if (!changes(attribs_[index], on)) return;
    if (on) glEnableVertexAttribArray(index);
    else glDisableVertexAttribArray(index);
}

void GlState::blend(Blend mode) {
    if (!changes(blend_, mode)) return;
    // The equation is set on each change of mode, so leaving kSubtract brings addition back.
    if (mode == Blend::kSubtract) glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
    else glBlendEquation(GL_FUNC_ADD);
    switch (mode) {
        case Blend::kAdd: glBlendFunc(GL_ONE, GL_ONE); break;
        // Exact over an opaque destination. Over a transparent one (a layer) the source's share
        // outside the destination, s × (1 − da), needs a second pass (kMultiplyRemainder).
        case Blend::kMultiply:
            glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        // Screen is s + d × (1 − s): 0.5 over 0.5 gives 0.75.
        case Blend::kScreen: glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        // Colour becomes d − s, so 0.3 over 0.8 leaves 0.5; the alpha factors zero and one keep
        // the destination's alpha.
        case Blend::kSubtract: glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE); break;
        // MULTIPLY over a destination that may be transparent: the first pass draws
        // s × d + d × (1 − sa) and keeps the destination's alpha; the second adds s × (1 − da)
        // and the alpha sa + da × (1 − sa).
        case Blend::kMultiplyFirst: glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE); break;
        case Blend::kMultiplyRemainder:
            glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::kReplace: glBlendFunc(GL_ONE, GL_ZERO); break;
        case Blend::kNormal: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    }
}

bool GlState::needsAttribLayout(bool lean) {
    if (layoutBuffer_ && arrayBuffer_ && *layoutBuffer_ == *arrayBuffer_ && layoutLean_ == lean) return false;
    // With no known buffer there is nothing to record the layout against, so the answer stays true
    // until one is bound through here.
    if (!arrayBuffer_) return true;
    layoutBuffer_ = *arrayBuffer_;
    layoutLean_ = lean;
    return true;
}

}  // namespace platform::gl
