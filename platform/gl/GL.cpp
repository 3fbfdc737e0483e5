/*
 * Exposes OpenGL as static calls with plain integer names and enums, cast and passed to the driver
 * of the current context. getParameter and the is... queries check for a context first; the other
 * calls go straight to GL and need one to be current. Drawing follows GL's own order: compile and
 * link shaders, make the program current, bind and fill buffers, set attributes and uniforms, then
 * draw. Most calls act on whatever was last bound, and objects last until the caller deletes them.
 */
#include "platform/gl/GL.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <vector>

#include "platform/gl/Float32Array.h"

namespace platform::gl {

// The class has its own copies of GL's constants and the wrappers pass them on uncast in value, so
// a mismatch in one of these must stop the build.
static_assert(GL::MAX_TEXTURE_SIZE == GL_MAX_TEXTURE_SIZE && GL::FRAMEBUFFER == GL_FRAMEBUFFER &&
              GL::COLOR_ATTACHMENT0 == GL_COLOR_ATTACHMENT0 && GL::VERTEX_SHADER == GL_VERTEX_SHADER &&
              GL::FRAMEBUFFER_UNSUPPORTED == GL_FRAMEBUFFER_UNSUPPORTED &&
              GL::FRAMEBUFFER_BINDING == GL_FRAMEBUFFER_BINDING && GL::DEPTH_COMPONENT16 == GL_DEPTH_COMPONENT16 &&
              GL::INVALID_FRAMEBUFFER_OPERATION == GL_INVALID_FRAMEBUFFER_OPERATION);

namespace {

// Reads the log of a shader or a program; the flag must match the kind of object, since GL has
// separate queries for each.
std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL reports 0 when there is no log. Otherwise the length includes the terminating NUL, and
    // the extra zeroed char keeps the buffer terminated in any case.
    if (length <= 0) return {};
    std::vector<char> text(std::size_t(length) + 1, '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

}  // namespace

// SDL tracks the current context per thread, so a context current on another thread does not
// count.
bool GL::hasContext() { return SDL_GL_GetCurrentContext() != nullptr; }

runtime::Value GL::getParameter(int32_t pname) {
    if (!hasContext()) return runtime::Value(int32_t(0));
    // Stays 0 if GL rejects pname, because a failed query writes nothing.
    GLint v = 0;
    glGetIntegerv(GLenum(pname), &v);
    return runtime::Value(int32_t(v));
}

// Reading an error also clears it. Several may be pending, so call until it returns 0 to drain
// them.
int32_t GL::getError() { return int32_t(glGetError()); }
uint32_t GL::createProgram() { return glCreateProgram(); }
uint32_t GL::createShader(int32_t type) { return glCreateShader(GLenum(type)); }

void GL::shaderSource(uint32_t shader, const std::string& source) {
    const char* text = source.c_str();
    // Passing the length lets GL take the text by size instead of looking for a NUL. GL copies the
    // source, so the string may go away after the call.
    GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
}

// Failure is not reported here: query the compile status with getShaderParameter and the reason
// with getShaderInfoLog.
void GL::compileShader(uint32_t shader) { glCompileShader(shader); }

int32_t GL::getShaderParameter(uint32_t shader, int32_t pname) {
    // A rejected query leaves 0, which for a status reads as failure.
    GLint v = 0;
    glGetShaderiv(shader, GLenum(pname), &v);
    return v;
}

std::string GL::getShaderInfoLog(uint32_t shader) { return infoLog(shader, false); }
void GL::attachShader(uint32_t program, uint32_t shader) { glAttachShader(program, shader); }
// A shader still attached to a program is only marked; GL frees it once it is detached or the
// program is deleted.
void GL::deleteShader(uint32_t shader) { glDeleteShader(shader); }
// Attached shaders must have compiled by now. As with compiling, the outcome has to be queried,
// through getProgramParameter.
void GL::linkProgram(uint32_t program) { glLinkProgram(program); }

int32_t GL::getProgramParameter(uint32_t program, int32_t pname) {
    GLint v = 0;
    glGetProgramiv(program, GLenum(pname), &v);
    return v;
}

std::string GL::getProgramInfoLog(uint32_t program) { return infoLog(program, true); }
void GL::useProgram(uint32_t program) { glUseProgram(program); }
void GL::deleteProgram(uint32_t program) { glDeleteProgram(program); }

// Gives -1 when the linked program has no active attribute of that name, which includes one the
// shader declares but does not use.
int32_t GL::getAttribLocation(uint32_t program, const std::string& name) {
    return glGetAttribLocation(program, name.c_str());
}

// Gives -1 for a name that is not an active uniform; the uniform setters silently ignore that
// location.
int32_t GL::getUniformLocation(uint32_t program, const std::string& name) {
    return glGetUniformLocation(program, name.c_str());
}

uint32_t GL::createFramebuffer() {
    GLuint id = 0;
    // This only reserves a name. The object comes into being when first bound, and until then
    // isFramebuffer returns false; textures, buffers and renderbuffers behave the same way.
    glGenFramebuffers(1, &id);
    return id;
}

void GL::bindFramebuffer(int32_t target, uint32_t framebuffer) { glBindFramebuffer(GLenum(target), framebuffer); }
int32_t GL::checkFramebufferStatus(int32_t target) { return int32_t(glCheckFramebufferStatus(GLenum(target))); }

// Attaches to the framebuffer bound at target, not to a named one; texture 0 detaches what was
// there.
void GL::framebufferTexture2D(int32_t target, int32_t attachment, int32_t textarget, uint32_t texture,
                              int32_t level) {
    glFramebufferTexture2D(GLenum(target), GLenum(attachment), GLenum(textarget), texture, level);
}

// GL takes an array of names, so the parameter's address serves as an array of one. Name 0 is
// ignored.
void GL::deleteFramebuffer(uint32_t framebuffer) { glDeleteFramebuffers(1, &framebuffer); }

uint32_t GL::createRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return id;
}

void GL::bindRenderbuffer(int32_t target, uint32_t renderbuffer) { glBindRenderbuffer(GLenum(target), renderbuffer); }

// Sizes the renderbuffer currently bound at target, discarding its previous contents.
void GL::renderbufferStorage(int32_t target, int32_t internalFormat, int32_t width, int32_t height) {
    glRenderbufferStorage(GLenum(target), GLenum(internalFormat), width, height);
}

void GL::framebufferRenderbuffer(int32_t target, int32_t attachment, int32_t renderbufferTarget,
                                 uint32_t renderbuffer) {
    glFramebufferRenderbuffer(GLenum(target), GLenum(attachment), GLenum(renderbufferTarget), renderbuffer);
}

void GL::deleteRenderbuffer(uint32_t renderbuffer) { glDeleteRenderbuffers(1, &renderbuffer); }

uint32_t GL::createTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return id;
}

// The first bind fixes the texture's kind; binding it to a different target later is a GL error.
void GL::bindTexture(int32_t target, uint32_t texture) { glBindTexture(GLenum(target), texture); }

// Null pixels allocate storage with undefined contents, as for a render target. By GL's default
// each source row starts on a 4-byte boundary, so a row of three RGB byte pixels takes 12 bytes,
// not 9.
void GL::texImage2D(int32_t target, int32_t level, int32_t internalFormat, int32_t width, int32_t height,
                    int32_t border, int32_t format, int32_t type, const void* pixels) {
    glTexImage2D(GLenum(target), level, internalFormat, width, height, border, GLenum(format), GLenum(type),
                 pixels);
}

void GL::texParameteri(int32_t target, int32_t pname, int32_t param) {
    glTexParameteri(GLenum(target), GLenum(pname), param);
}

void GL::deleteTexture(uint32_t texture) { glDeleteTextures(1, &texture); }
// Takes GL_TEXTURE0 + n, whereas a sampler set through uniform1i takes plain n.
void GL::activeTexture(int32_t texture) { glActiveTexture(GLenum(texture)); }

uint32_t GL::createBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
}

void GL::bindBuffer(int32_t target, uint32_t buffer) { glBindBuffer(GLenum(target), buffer); }

// Replaces the whole store of the buffer bound at target. GL copies the floats, so data may be
// destroyed afterwards; the size is in bytes, 24 for six floats.
void GL::bufferData(int32_t target, const Float32Array& data, int32_t usage) {
    glBufferData(GLenum(target), GLsizeiptr(data.byteLength()), data.data(), GLenum(usage));
}

void GL::deleteBuffer(uint32_t buffer) { glDeleteBuffers(1, &buffer); }
// Fills with the values set beforehand, such as clearColor's, so that call has to come first.
void GL::clear(int32_t mask) { glClear(GLbitfield(mask)); }
void GL::clearColor(double r, double g, double b, double a) { glClearColor(GLfloat(r), GLfloat(g), GLfloat(b), GLfloat(a)); }
void GL::viewport(int32_t x, int32_t y, int32_t width, int32_t height) { glViewport(x, y, width, height); }
void GL::enable(int32_t cap) { glEnable(GLenum(cap)); }
void GL::disable(int32_t cap) { glDisable(GLenum(cap)); }
void GL::enableVertexAttribArray(int32_t index) { glEnableVertexAttribArray(GLuint(index)); }
void GL::disableVertexAttribArray(int32_t index) { glDisableVertexAttribArray(GLuint(index)); }

// Records the buffer bound to GL_ARRAY_BUFFER at this moment, so bind it first. stride and offset
// are in bytes: for vertices of four floats x, y, u, v the stride is 16 and u starts at offset 8.
void GL::vertexAttribPointer(int32_t index, int32_t size, int32_t type, bool normalized, int32_t stride,
                             int32_t offset) {
    glVertexAttribPointer(GLuint(index), size, GLenum(type), normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(intptr_t(offset)));
}

// The uniform setters write to the program in use, so useProgram must come first, and the location
// must be from that same program.
void GL::uniform1i(int32_t location, int32_t v) { glUniform1i(location, v); }
void GL::uniform1f(int32_t location, double v) { glUniform1f(location, GLfloat(v)); }
void GL::uniform2f(int32_t location, double x, double y) { glUniform2f(location, GLfloat(x), GLfloat(y)); }
// count is in vertices, not primitives: two separate triangles need 6.
void GL::drawArrays(int32_t mode, int32_t first, int32_t count) { glDrawArrays(GLenum(mode), first, count); }

// The context check comes first so that GL is not called without one; the answer is then false.
bool GL::isFramebuffer(uint32_t framebuffer) { return hasContext() && glIsFramebuffer(framebuffer) == GL_TRUE; }
bool GL::isRenderbuffer(uint32_t renderbuffer) { return hasContext() && glIsRenderbuffer(renderbuffer) == GL_TRUE; }
bool GL::isTexture(uint32_t texture) { return hasContext() && glIsTexture(texture) == GL_TRUE; }
bool GL::isBuffer(uint32_t buffer) { return hasContext() && glIsBuffer(buffer) == GL_TRUE; }
bool GL::isProgram(uint32_t program) { return hasContext() && glIsProgram(program) == GL_TRUE; }

}  // namespace platform::gl
