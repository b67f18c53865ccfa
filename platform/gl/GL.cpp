/*
 * Forwards each call to OpenGL ES only after ready() has made the process's context current, so
 * every entry point does nothing when GL is unavailable. Handles cross into GL through nameOf,
 * which maps a null handle to name 0. They come back through wrap, which turns a 0 from a failed
 * creation into a null handle. Deletion runs through deleteObject to release. Several calls mirror
 * what they bind or upload into GLState: the active unit, each unit's 2-D texture, level-0 texture
 * sizes, the unpack alignment, the bound framebuffer and each framebuffer's colour texture.
 */
#include "platform/gl/GL.h"

#include <vector>

#include <GLES2/gl2.h>

#include "platform/gl/GLContext.h"
#include "platform/gl/GLScreen.h"
#include "platform/gl/GLState.h"

namespace platform {

namespace {

// Called at the top of every entry point. It creates the context on first use and makes it current
// again if another context took over.
bool ready() { return GLContext::makeCurrent(); }

template <GLKind K>
GLuint nameOf(const Ref<GLHandle<K>>& object) {
    // A null handle yields 0, which GL reads as unbinding or as no object.
    return object ? object->name() : 0;
}

template <typename Handle>
Ref<Handle> wrap(GLuint name) {
    // GL reports a failed creation as name 0, so the caller gets a null Ref in that case.
    return name != 0 ? make<Handle>(name) : nullptr;
}

// Deletes a handle's object through GL::release and leaves the handle dead.
void deleteObject(const Ref<GLObject>& object) {
    // A null handle, or one whose name is already 0, makes no GL call.
    if (!object || object->name() == 0) return;
    GL::release(object->kind(), object->name());
    object->markDeleted();
}

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // A length of 0 or 1 holds at most the terminating NUL, so there is no text to fetch.
    if (length <= 1) return "";
    std::vector<char> text(static_cast<std::size_t>(length));
    GLsizei written = 0;
    if (program) glGetProgramInfoLog(object, length, &written, text.data());
    else glGetShaderInfoLog(object, length, &written, text.data());
    // written excludes the terminating NUL, so the string holds only the message.
    return std::string(text.data(), static_cast<std::size_t>(written));
}

}  // namespace

// --- programs and shaders ---

Ref<GLProgram> GL::createProgram() {
    if (!ready()) return nullptr;
    return wrap<GLProgram>(glCreateProgram());
}

void GL::deleteProgram(const Ref<GLProgram>& program) { deleteObject(program); }

Ref<GLShader> GL::createShader(int type) {
    if (!ready()) return nullptr;
    return wrap<GLShader>(glCreateShader(static_cast<GLenum>(type)));
}

void GL::deleteShader(const Ref<GLShader>& shader) { deleteObject(shader); }

void GL::shaderSource(const Ref<GLShader>& shader, const std::string& source) {
    if (!ready()) return;
    const GLchar* text = source.c_str();
    const GLint length = static_cast<GLint>(source.size());
    // With an explicit length, GL reads exactly source.size() bytes and does not rely on the
    // terminating NUL.
    glShaderSource(nameOf(shader), 1, &text, &length);
}

void GL::compileShader(const Ref<GLShader>& shader) {
    if (ready()) glCompileShader(nameOf(shader));
}

int GL::getShaderParameter(const Ref<GLShader>& shader, int pname) {
    // A null shader returns 0 before ready() is called, so the context is never touched.
    if (!shader || !ready()) return 0;
    GLint value = 0;
    glGetShaderiv(shader->name(), static_cast<GLenum>(pname), &value);
    return value;
}

std::string GL::getShaderInfoLog(const Ref<GLShader>& shader) {
    if (!shader || !ready()) return "";
    return infoLog(shader->name(), false);
}

void GL::attachShader(const Ref<GLProgram>& program, const Ref<GLShader>& shader) {
    if (ready()) glAttachShader(nameOf(program), nameOf(shader));
}

void GL::linkProgram(const Ref<GLProgram>& program) {
    if (ready()) glLinkProgram(nameOf(program));
}

int GL::getProgramParameter(const Ref<GLProgram>& program, int pname) {
    if (!program || !ready()) return 0;
    GLint value = 0;
    glGetProgramiv(program->name(), static_cast<GLenum>(pname), &value);
    return value;
}

std::string GL::getProgramInfoLog(const Ref<GLProgram>& program) {
    if (!program || !ready()) return "";
    return infoLog(program->name(), true);
}

void GL::useProgram(const Ref<GLProgram>& program) {
    if (ready()) glUseProgram(nameOf(program));
}

int GL::getAttribLocation(const Ref<GLProgram>& program, const std::string& name) {
    // -1 matches GL's own answer for a name that is not an active attribute.
    if (!program || !ready()) return -1;
    return glGetAttribLocation(program->name(), name.c_str());
}

int GL::getUniformLocation(const Ref<GLProgram>& program, const std::string& name) {
    if (!program || !ready()) return -1;
    return glGetUniformLocation(program->name(), name.c_str());
}

// --- uniforms ---

void GL::uniform1i(int location, int x) {
    if (ready()) glUniform1i(location, x);
}

void GL::uniform1f(int location, double x) {
    // Uniform values are narrowed from double to GLfloat.
    if (ready()) glUniform1f(location, static_cast<GLfloat>(x));
}

void GL::uniform2f(int location, double x, double y) {
    if (ready()) glUniform2f(location, static_cast<GLfloat>(x), static_cast<GLfloat>(y));
}

void GL::uniform3f(int location, double x, double y, double z) {
    if (ready())
        glUniform3f(location, static_cast<GLfloat>(x), static_cast<GLfloat>(y),
                    static_cast<GLfloat>(z));
}

void GL::uniform4f(int location, double x, double y, double z, double w) {
    if (ready())
        glUniform4f(location, static_cast<GLfloat>(x), static_cast<GLfloat>(y),
                    static_cast<GLfloat>(z), static_cast<GLfloat>(w));
}

// --- buffers and vertex attributes ---

Ref<GLBuffer> GL::createBuffer() {
    if (!ready()) return nullptr;
    GLuint name = 0;
    glGenBuffers(1, &name);
    return wrap<GLBuffer>(name);
}

void GL::deleteBuffer(const Ref<GLBuffer>& buffer) { deleteObject(buffer); }

void GL::bindBuffer(int target, const Ref<GLBuffer>& buffer) {
    if (ready()) glBindBuffer(static_cast<GLenum>(target), nameOf(buffer));
}

void GL::bufferData(int target, std::span<const float> data, int usage) {
    if (!ready()) return;
    // The size is given in bytes, so 6 floats give 24.
    glBufferData(static_cast<GLenum>(target), static_cast<GLsizeiptr>(data.size_bytes()),
                 data.data(), static_cast<GLenum>(usage));
}

void GL::enableVertexAttribArray(int index) {
    if (ready()) glEnableVertexAttribArray(static_cast<GLuint>(index));
}

void GL::disableVertexAttribArray(int index) {
    if (ready()) glDisableVertexAttribArray(static_cast<GLuint>(index));
}

void GL::vertexAttribPointer(int index, int size, int type, bool normalized, int stride,
                             int offset) {
    if (!ready()) return;
    // With a buffer bound to ARRAY_BUFFER, GL reads the last argument as a byte offset into that
    // buffer, so the int is passed as a pointer value. Offset 8 with stride 16 reads from byte 8
    // of each 16-byte vertex.
    glVertexAttribPointer(static_cast<GLuint>(index), size, static_cast<GLenum>(type),
                          normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
}

void GL::drawArrays(int mode, int first, int count) {
    if (ready()) glDrawArrays(static_cast<GLenum>(mode), first, count);
}

// --- textures ---

Ref<GLTexture> GL::createTexture() {
    if (!ready()) return nullptr;
    GLuint name = 0;
    glGenTextures(1, &name);
    return wrap<GLTexture>(name);
}

void GL::deleteTexture(const Ref<GLTexture>& texture) { deleteObject(texture); }

void GL::activeTexture(int texture) {
    if (!ready()) return;
    glActiveTexture(static_cast<GLenum>(texture));
    // The unit is kept as an index counted from TEXTURE0, so TEXTURE0 + 3 is recorded as 3.
    GLState::get().activeUnit = texture - TEXTURE0;
}

void GL::bindTexture(int target, const Ref<GLTexture>& texture) {
    if (!ready()) return;
    glBindTexture(static_cast<GLenum>(target), nameOf(texture));
    GLState& state = GLState::get();
    const auto unit = static_cast<std::size_t>(state.activeUnit);
    // Only 2-D bindings on units that GLState has a slot for are recorded. Other bindings reach GL
    // but are not mirrored.
    if (target == TEXTURE_2D && unit < state.boundTexture.size())
        state.boundTexture[unit] = nameOf(texture);
}

void GL::texImage2D(int target, int level, int internalFormat, int width, int height, int border,
                    int format, int type, const void* pixels) {
    if (!ready()) return;
    glTexImage2D(static_cast<GLenum>(target), level, internalFormat, width, height, border,
                 static_cast<GLenum>(format), static_cast<GLenum>(type), pixels);
    GLState& state = GLState::get();
    // The size is filed under the texture GLState last saw bound on the active unit. A texture
    // bound without bindTexture is therefore not the one recorded.
    const unsigned bound = state.boundTextureOfActiveUnit();
    // Only level 0 defines the texture's size. Mip levels, and uploads made with no recorded
    // texture, are skipped.
    if (target == TEXTURE_2D && level == 0 && bound != 0)
        state.textures[bound] = GLState::TextureInfo{width, height, internalFormat};
}

void GL::texSubImage2D(int target, int level, int x, int y, int width, int height, int format,
                       int type, const void* pixels) {
    if (!ready()) return;
    glTexSubImage2D(static_cast<GLenum>(target), level, x, y, width, height,
                    static_cast<GLenum>(format), static_cast<GLenum>(type), pixels);
}

void GL::texParameteri(int target, int pname, int param) {
    if (ready()) glTexParameteri(static_cast<GLenum>(target), static_cast<GLenum>(pname), param);
}

void GL::pixelStorei(int pname, int param) {
    if (!ready()) return;
    glPixelStorei(static_cast<GLenum>(pname), param);
    // Only the unpack alignment is mirrored. PACK_ALIGNMENT and any other names reach GL only.
    if (pname == UNPACK_ALIGNMENT) GLState::get().unpackAlignment = param;
}

// --- framebuffers and render buffers ---

Ref<GLFramebuffer> GL::createFramebuffer() {
    if (!ready()) return nullptr;
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return wrap<GLFramebuffer>(name);
}

void GL::deleteFramebuffer(const Ref<GLFramebuffer>& framebuffer) { deleteObject(framebuffer); }

void GL::bindFramebuffer(int target, const Ref<GLFramebuffer>& framebuffer) {
    if (!ready()) return;
    const GLuint name = framebuffer ? framebuffer->name() : GLScreen::framebuffer();
    glBindFramebuffer(static_cast<GLenum>(target), name);
    // The mirrored name is the one actually bound, so binding null records the screen's
    // framebuffer name.
    if (target == FRAMEBUFFER) GLState::get().boundFramebuffer = name;
}

int GL::checkFramebufferStatus(int target) {
    if (!ready()) return 0;
    // Without a context this returns 0, which matches none of the FRAMEBUFFER_ status values.
    return static_cast<int>(glCheckFramebufferStatus(static_cast<GLenum>(target)));
}

void GL::framebufferTexture2D(int target, int attachment, int textarget,
                              const Ref<GLTexture>& texture, int level) {
    if (!ready()) return;
    glFramebufferTexture2D(static_cast<GLenum>(target), static_cast<GLenum>(attachment),
                           static_cast<GLenum>(textarget), nameOf(texture), level);
    GLState& state = GLState::get();
    // The colour texture is filed under whichever framebuffer is bound to FRAMEBUFFER at this
    // moment, so attach it after bindFramebuffer.
    if (target == FRAMEBUFFER && attachment == COLOR_ATTACHMENT0)
        state.colorTextures[state.boundFramebuffer] = nameOf(texture);
}

Ref<GLRenderbuffer> GL::createRenderbuffer() {
    if (!ready()) return nullptr;
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    return wrap<GLRenderbuffer>(name);
}

void GL::deleteRenderbuffer(const Ref<GLRenderbuffer>& renderbuffer) { deleteObject(renderbuffer); }

void GL::bindRenderbuffer(int target, const Ref<GLRenderbuffer>& renderbuffer) {
    if (ready()) glBindRenderbuffer(static_cast<GLenum>(target), nameOf(renderbuffer));
}

void GL::renderbufferStorage(int target, int internalFormat, int width, int height) {
    if (ready())
        glRenderbufferStorage(static_cast<GLenum>(target), static_cast<GLenum>(internalFormat),
                              width, height);
}

void GL::framebufferRenderbuffer(int target, int attachment, int renderbufferTarget,
                                 const Ref<GLRenderbuffer>& renderbuffer) {
    if (ready())
        glFramebufferRenderbuffer(static_cast<GLenum>(target), static_cast<GLenum>(attachment),
                                  static_cast<GLenum>(renderbufferTarget), nameOf(renderbuffer));
}

void GL::readPixels(int x, int y, int width, int height, int format, int type, void* pixels) {
    if (ready())
        glReadPixels(x, y, width, height, static_cast<GLenum>(format), static_cast<GLenum>(type),
                     pixels);
}

// --- state ---

void GL::viewport(int x, int y, int width, int height) {
    if (ready()) glViewport(x, y, width, height);
}

void GL::clearColor(double red, double green, double blue, double alpha) {
    if (ready())
        glClearColor(static_cast<GLfloat>(red), static_cast<GLfloat>(green),
                     static_cast<GLfloat>(blue), static_cast<GLfloat>(alpha));
}

void GL::clear(int mask) {
    if (ready()) glClear(static_cast<GLbitfield>(mask));
}

void GL::enable(int cap) {
    if (ready()) glEnable(static_cast<GLenum>(cap));
}

void GL::disable(int cap) {
    if (ready()) glDisable(static_cast<GLenum>(cap));
}

int GL::getError() {
    // With no context there is no GL error to report.
    if (!ready()) return NO_ERROR;
    return static_cast<int>(glGetError());
}

void GL::finish() {
    if (ready()) glFinish();
}

void GL::release(GLKind kind, unsigned name) {
    if (!ready()) return;
    switch (kind) {
        case GLKind::Program: glDeleteProgram(name); break;
        case GLKind::Shader: glDeleteShader(name); break;
        case GLKind::Buffer: glDeleteBuffers(1, &name); break;
        case GLKind::Framebuffer: {
            // Whether the framebuffer is bound must be read before GLState forgets it.
            const bool wasBound = GLState::get().boundFramebuffer == name;
            glDeleteFramebuffers(1, &name);
            GLState::get().forgetFramebuffer(name);
            // Rebinding the screen keeps GL and GLState from pointing at a deleted name.
            // bindFramebuffer makes its own ready() check and records the screen's name.
            if (wasBound) bindFramebuffer(FRAMEBUFFER, nullptr);
            break;
        }
        case GLKind::Renderbuffer: glDeleteRenderbuffers(1, &name); break;
        case GLKind::Texture:
            glDeleteTextures(1, &name);
            // GL may hand a deleted name out again, so GLState must drop what it holds under this
            // one.
            GLState::get().forgetTexture(name);
            break;
    }
}

}  // namespace platform
