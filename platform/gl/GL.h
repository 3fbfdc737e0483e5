/*
 * Exposes the GL to higher-level code as static calls, with the enum values as plain integers so
 * that callers need no GL header. The class declares no data besides these constants: what lasts
 * from call to call is the context's own state, so binding an object selects what later calls on
 * that target act on. A program goes through create, source, compile, attach and link before use.
 * An offscreen target needs a framebuffer bound, its attachments made and a status check before
 * drawing.
 */
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Value.h"

namespace platform::gl {

class Float32Array;

// The GL binding for code above the platform (the post-process effect). Handles are GL object
// names; 0 is null (binding 0 selects the window's own framebuffer). Every call needs the
// window's GL context, which is current from the window's creation on; getParameter answers 0
// without one.
class GL {
public:
    // The two clear bits are masks and combine with OR: depth and colour together are 0x4100.
    static constexpr int32_t DEPTH_BUFFER_BIT = 0x00000100;
    static constexpr int32_t COLOR_BUFFER_BIT = 0x00004000;
    static constexpr int32_t TRIANGLES = 0x0004;
    static constexpr int32_t TEXTURE_2D = 0x0DE1;
    static constexpr int32_t MAX_TEXTURE_SIZE = 0x0D33;
    static constexpr int32_t UNSIGNED_BYTE = 0x1401;
    static constexpr int32_t FLOAT = 0x1406;
    static constexpr int32_t RGB = 0x1907;
    static constexpr int32_t RGBA = 0x1908;
    static constexpr int32_t NEAREST = 0x2600;
    static constexpr int32_t LINEAR = 0x2601;
    static constexpr int32_t TEXTURE_MAG_FILTER = 0x2800;
    // The GL's default minifying filter reads mipmaps. A texture given level 0 alone must have
    // this set to NEAREST or LINEAR, or it is incomplete and does not sample its pixels.
    static constexpr int32_t TEXTURE_MIN_FILTER = 0x2801;
    static constexpr int32_t TEXTURE_WRAP_S = 0x2802;
    static constexpr int32_t TEXTURE_WRAP_T = 0x2803;
    static constexpr int32_t CLAMP_TO_EDGE = 0x812F;
    static constexpr int32_t DEPTH_COMPONENT16 = 0x81A5;
    // Unit n is TEXTURE0 + n, so unit 2 is 0x84C2; a sampler uniform takes the bare 2 instead.
    static constexpr int32_t TEXTURE0 = 0x84C0;
    static constexpr int32_t ARRAY_BUFFER = 0x8892;
    static constexpr int32_t STATIC_DRAW = 0x88E4;
    static constexpr int32_t FRAGMENT_SHADER = 0x8B30;
    static constexpr int32_t VERTEX_SHADER = 0x8B31;
    static constexpr int32_t COMPILE_STATUS = 0x8B81;
    static constexpr int32_t LINK_STATUS = 0x8B82;
    static constexpr int32_t VALIDATE_STATUS = 0x8B83;
    static constexpr int32_t FRAMEBUFFER_COMPLETE = 0x8CD5;
    static constexpr int32_t FRAMEBUFFER_INCOMPLETE_ATTACHMENT = 0x8CD6;
    static constexpr int32_t FRAMEBUFFER_UNSUPPORTED = 0x8CDD;
    static constexpr int32_t COLOR_ATTACHMENT0 = 0x8CE0;
    static constexpr int32_t DEPTH_ATTACHMENT = 0x8D00;
    static constexpr int32_t FRAMEBUFFER = 0x8D40;
    static constexpr int32_t RENDERBUFFER = 0x8D41;
    static constexpr int32_t FRAMEBUFFER_BINDING = 0x8CA6;
    static constexpr int32_t INVALID_FRAMEBUFFER_OPERATION = 0x0506;

    // Whether a GL context is current on this thread.
    static bool hasContext();

    // An Int for the integer parameters (MAX_TEXTURE_SIZE...); 0 without a context.
    static runtime::Value getParameter(int32_t pname);
    // Reading an error also clears it, and the error may come from a call well before the last
    // one.
    static int32_t getError();

    static uint32_t createProgram();
    static uint32_t createShader(int32_t type);
    static void shaderSource(uint32_t shader, const std::string& source);
    static void compileShader(uint32_t shader);
    // compileShader returns nothing, so a failed compile shows up here, as 0 for COMPILE_STATUS.
    static int32_t getShaderParameter(uint32_t shader, int32_t pname);
    static std::string getShaderInfoLog(uint32_t shader);
    static void attachShader(uint32_t program, uint32_t shader);
    // A shader still attached to a program lives on until that program lets go of it, so it can be
    // deleted right after linking.
    static void deleteShader(uint32_t shader);
    static void linkProgram(uint32_t program);
    static int32_t getProgramParameter(uint32_t program, int32_t pname);
    static std::string getProgramInfoLog(uint32_t program);
    static void useProgram(uint32_t program);
    static void deleteProgram(uint32_t program);
    // Ask after linking, which settles the locations. An attribute the linked program does not use
    // gives -1, which is no valid index for the array calls below.
    static int32_t getAttribLocation(uint32_t program, const std::string& name);
    static int32_t getUniformLocation(uint32_t program, const std::string& name);

    static uint32_t createFramebuffer();
    static void bindFramebuffer(int32_t target, uint32_t framebuffer);
    static int32_t checkFramebufferStatus(int32_t target);
    static void framebufferTexture2D(int32_t target, int32_t attachment, int32_t textarget,
                                     uint32_t texture, int32_t level);
    static void deleteFramebuffer(uint32_t framebuffer);
    static uint32_t createRenderbuffer();
    static void bindRenderbuffer(int32_t target, uint32_t renderbuffer);
    static void renderbufferStorage(int32_t target, int32_t internalFormat, int32_t width, int32_t height);
    static void framebufferRenderbuffer(int32_t target, int32_t attachment, int32_t renderbufferTarget,
                                        uint32_t renderbuffer);
    static void deleteRenderbuffer(uint32_t renderbuffer);

    static uint32_t createTexture();
    static void bindTexture(int32_t target, uint32_t texture);
    // pixels may be null (contents undefined).
    static void texImage2D(int32_t target, int32_t level, int32_t internalFormat, int32_t width,
                           int32_t height, int32_t border, int32_t format, int32_t type,
                           const void* pixels);
    static void texParameteri(int32_t target, int32_t pname, int32_t param);
    static void deleteTexture(uint32_t texture);
    // The chosen unit stays selected, and later bindTexture and texImage2D calls act on it.
    static void activeTexture(int32_t texture);

    static uint32_t createBuffer();
    static void bindBuffer(int32_t target, uint32_t buffer);
    static void bufferData(int32_t target, const Float32Array& data, int32_t usage);
    static void deleteBuffer(uint32_t buffer);

    // An enabled scissor test limits the clear; GlRenderer::runForeign turns that test off before
    // it runs foreign code.
    static void clear(int32_t mask);
    static void clearColor(double r, double g, double b, double a);
    static void viewport(int32_t x, int32_t y, int32_t width, int32_t height);
    static void enable(int32_t cap);
    static void disable(int32_t cap);
    static void enableVertexAttribArray(int32_t index);
    static void disableVertexAttribArray(int32_t index);
    // Reads from the buffer bound to ARRAY_BUFFER at the time of this call. Stride and offset are
    // in bytes: with two position floats followed by two texture floats, the stride is 16 and the
    // second attribute's offset 8.
    static void vertexAttribPointer(int32_t index, int32_t size, int32_t type, bool normalized,
                                    int32_t stride, int32_t offset);
    // Uniforms are set on the program in use, so useProgram comes first.
    static void uniform1i(int32_t location, int32_t v);
    static void uniform1f(int32_t location, double v);
    static void uniform2f(int32_t location, double x, double y);
    // The count is in vertices, not triangles: a quad of two separate TRIANGLES takes 6.
    static void drawArrays(int32_t mode, int32_t first, int32_t count);

    // Whether a name is a live GL object of that kind; false without a context.
    static bool isFramebuffer(uint32_t framebuffer);
    // A name the GL has merely reserved becomes an object at its first bind, so one never bound is
    // not yet reported as live.
    static bool isRenderbuffer(uint32_t renderbuffer);
    static bool isTexture(uint32_t texture);
    static bool isBuffer(uint32_t buffer);
    static bool isProgram(uint32_t program);
};

}  // namespace platform::gl
