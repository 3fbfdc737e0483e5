#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace platform::gl {

// The part of the GL's state the renderer sets, as it last set it within a frame, so that a call
// that would set what the GL already holds is left out. After forget() nothing is known and the
// next call of each kind reaches the GL: the renderer forgets at a frame's start and after code
// of someone else ran (that code may set anything). Every change of these states the renderer
// makes goes through here, so what is known is what the GL holds.
class GlState {
public:
    // The capabilities the renderer turns on or off.
    enum Cap : uint8_t { kDepthTest, kCullFace, kStencilTest, kBlend, kScissorTest, kCapCount };
    // The blend equations and functions the renderer sets, each as one setting.
    enum class Blend : uint8_t {
        kNormal,
        kAdd,
        kMultiply,
        kScreen,
        kSubtract,
        kMultiplyFirst,      // MULTIPLY's first pass over a destination that may be transparent
        kMultiplyRemainder,  // and its second
        kReplace,            // the state handed over: the source as it is
    };
    static constexpr uint32_t kAttribCount = 5;

    void forget();

    void set(Cap cap, bool on);
    void bindFramebuffer(uint32_t framebuffer);
    // Records the framebuffer the GL was asked to have bound, without a call.
    void framebufferBound(uint32_t framebuffer) { framebuffer_ = framebuffer; }
    void viewport(int32_t width, int32_t height);  // from (0, 0)
    void scissor(int32_t x, int32_t y, int32_t width, int32_t height);
    void useProgram(uint32_t program);
    void bindArrayBuffer(uint32_t buffer);
    void bindElementBuffer(uint32_t buffer);
    // Texture unit 0, the only one the renderer uses, made the active one.
    void activeTextureZero();
    void bindTexture(uint32_t texture);
    // The bound texture's filter (min and mag) and wrap (s and t), for the texture bound now.
    void textureSampling(int32_t filter, int32_t wrap);
    // Called where a texture name is made or deleted: a new texture samples as the GL makes it,
    // and a deleted one that was bound leaves texture 0 bound.
    void textureMadeOrDeleted(uint32_t texture);
    void attribArray(uint32_t index, bool on);
    void blend(Blend mode);
    // Whether the vertex attribute pointers must be set for this layout (the array buffer bound
    // now, and which corners): false where they were set for it since the last forget. The
    // caller sets them on a true answer.
    bool needsAttribLayout(bool lean);

private:
    struct Rect {
        int32_t x, y, width, height;
        bool operator==(const Rect&) const = default;
    };
    std::array<std::optional<bool>, kCapCount> caps_;
    std::optional<uint32_t> framebuffer_;
    std::optional<Rect> viewport_;
    std::optional<Rect> scissor_;
    std::optional<uint32_t> program_;
    std::optional<uint32_t> arrayBuffer_;
    std::optional<uint32_t> elementBuffer_;
    bool activeTextureZero_ = false;
    std::optional<uint32_t> texture_;
    // The texture whose sampling is known, and that sampling.
    std::optional<uint32_t> sampledTexture_;
    int32_t filter_ = 0;
    int32_t wrap_ = 0;
    std::array<std::optional<bool>, kAttribCount> attribs_;
    std::optional<Blend> blend_;
    std::optional<uint32_t> layoutBuffer_;
    bool layoutLean_ = false;
};

}  // namespace platform::gl
