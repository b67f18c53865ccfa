#pragma once

#include <span>
#include <string>

#include "platform/gl/GLObject.h"
#include "platform/runtime/Ref.h"

namespace platform {

// The OpenGL ES 2.0 calls, by the standard's names without the "gl" prefix, over the
// process's GL context (GLContext). GL objects are handle objects (GLObject); a null handle
// means the default object. Enumerations and locations are plain Ints.
//
// The context has no default framebuffer of its own, so a null framebuffer handle binds the
// stage's GL target (GLScreen): "the screen" of the calls below is that target.
//
// Without GL (no EGL, no device, or turned off) every call does nothing: creations give null
// handles, queries give 0 (locations -1, texts empty), so no GL call is ever made without a
// current context.
class GL {
public:
    // Buffers and drawing
    static constexpr int ARRAY_BUFFER = 0x8892;
    static constexpr int ELEMENT_ARRAY_BUFFER = 0x8893;
    static constexpr int STATIC_DRAW = 0x88E4;
    static constexpr int DYNAMIC_DRAW = 0x88E8;
    static constexpr int TRIANGLES = 0x0004;
    static constexpr int TRIANGLE_STRIP = 0x0005;
    static constexpr int FLOAT = 0x1406;
    static constexpr int UNSIGNED_BYTE = 0x1401;
    static constexpr int DEPTH_BUFFER_BIT = 0x0100;
    static constexpr int COLOR_BUFFER_BIT = 0x4000;
    // Shaders and programs
    static constexpr int FRAGMENT_SHADER = 0x8B30;
    static constexpr int VERTEX_SHADER = 0x8B31;
    static constexpr int COMPILE_STATUS = 0x8B81;
    static constexpr int LINK_STATUS = 0x8B82;
    static constexpr int VALIDATE_STATUS = 0x8B83;
    // Textures
    static constexpr int TEXTURE_2D = 0x0DE1;
    static constexpr int TEXTURE0 = 0x84C0;
    static constexpr int RGB = 0x1907;
    static constexpr int RGBA = 0x1908;
    static constexpr int TEXTURE_MAG_FILTER = 0x2800;
    static constexpr int TEXTURE_MIN_FILTER = 0x2801;
    static constexpr int TEXTURE_WRAP_S = 0x2802;
    static constexpr int TEXTURE_WRAP_T = 0x2803;
    static constexpr int NEAREST = 0x2600;
    static constexpr int LINEAR = 0x2601;
    static constexpr int CLAMP_TO_EDGE = 0x812F;
    static constexpr int UNPACK_ALIGNMENT = 0x0CF5;
    static constexpr int PACK_ALIGNMENT = 0x0D05;
    // Framebuffers and render buffers
    static constexpr int FRAMEBUFFER = 0x8D40;
    static constexpr int RENDERBUFFER = 0x8D41;
    static constexpr int COLOR_ATTACHMENT0 = 0x8CE0;
    static constexpr int DEPTH_ATTACHMENT = 0x8D00;
    static constexpr int DEPTH_COMPONENT16 = 0x81A5;
    static constexpr int FRAMEBUFFER_COMPLETE = 0x8CD5;
    static constexpr int FRAMEBUFFER_INCOMPLETE_ATTACHMENT = 0x8CD6;
    static constexpr int FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT = 0x8CD7;
    static constexpr int FRAMEBUFFER_INCOMPLETE_DIMENSIONS = 0x8CD9;
    static constexpr int FRAMEBUFFER_UNSUPPORTED = 0x8CDD;
    // Capabilities
    static constexpr int BLEND = 0x0BE2;
    static constexpr int DEPTH_TEST = 0x0B71;
    static constexpr int SCISSOR_TEST = 0x0C11;
    // Errors
    static constexpr int NO_ERROR = 0;
    static constexpr int INVALID_ENUM = 0x0500;
    static constexpr int INVALID_VALUE = 0x0501;
    static constexpr int INVALID_OPERATION = 0x0502;
    static constexpr int OUT_OF_MEMORY = 0x0505;
    static constexpr int INVALID_FRAMEBUFFER_OPERATION = 0x0506;

    // Programs and shaders
    static Ref<GLProgram> createProgram();
    static void deleteProgram(const Ref<GLProgram>& program);
    static Ref<GLShader> createShader(int type);
    static void deleteShader(const Ref<GLShader>& shader);
    static void shaderSource(const Ref<GLShader>& shader, const std::string& source);
    static void compileShader(const Ref<GLShader>& shader);
    static int getShaderParameter(const Ref<GLShader>& shader, int pname);
    static std::string getShaderInfoLog(const Ref<GLShader>& shader);
    static void attachShader(const Ref<GLProgram>& program, const Ref<GLShader>& shader);
    static void linkProgram(const Ref<GLProgram>& program);
    static int getProgramParameter(const Ref<GLProgram>& program, int pname);
    static std::string getProgramInfoLog(const Ref<GLProgram>& program);
    static void useProgram(const Ref<GLProgram>& program);
    static int getAttribLocation(const Ref<GLProgram>& program, const std::string& name);
    static int getUniformLocation(const Ref<GLProgram>& program, const std::string& name);

    // Uniforms (a location of -1 is ignored by GL)
    static void uniform1i(int location, int x);
    static void uniform1f(int location, double x);
    static void uniform2f(int location, double x, double y);
    static void uniform3f(int location, double x, double y, double z);
    static void uniform4f(int location, double x, double y, double z, double w);

    // Buffers and vertex attributes
    static Ref<GLBuffer> createBuffer();
    static void deleteBuffer(const Ref<GLBuffer>& buffer);
    static void bindBuffer(int target, const Ref<GLBuffer>& buffer);
    // The floats as 32-bit floats.
    static void bufferData(int target, std::span<const float> data, int usage);
    static void enableVertexAttribArray(int index);
    static void disableVertexAttribArray(int index);
    static void vertexAttribPointer(int index, int size, int type, bool normalized, int stride,
                                    int offset);
    static void drawArrays(int mode, int first, int count);

    // Textures
    static Ref<GLTexture> createTexture();
    static void deleteTexture(const Ref<GLTexture>& texture);
    static void activeTexture(int texture);
    static void bindTexture(int target, const Ref<GLTexture>& texture);
    // `pixels` may be null (storage only).
    static void texImage2D(int target, int level, int internalFormat, int width, int height,
                           int border, int format, int type, const void* pixels);
    static void texSubImage2D(int target, int level, int x, int y, int width, int height,
                              int format, int type, const void* pixels);
    static void texParameteri(int target, int pname, int param);
    static void pixelStorei(int pname, int param);

    // Framebuffers and render buffers (a null framebuffer is the screen)
    static Ref<GLFramebuffer> createFramebuffer();
    static void deleteFramebuffer(const Ref<GLFramebuffer>& framebuffer);
    static void bindFramebuffer(int target, const Ref<GLFramebuffer>& framebuffer);
    static int checkFramebufferStatus(int target);
    static void framebufferTexture2D(int target, int attachment, int textarget,
                                     const Ref<GLTexture>& texture, int level);
    static Ref<GLRenderbuffer> createRenderbuffer();
    static void deleteRenderbuffer(const Ref<GLRenderbuffer>& renderbuffer);
    static void bindRenderbuffer(int target, const Ref<GLRenderbuffer>& renderbuffer);
    static void renderbufferStorage(int target, int internalFormat, int width, int height);
    static void framebufferRenderbuffer(int target, int attachment, int renderbufferTarget,
                                        const Ref<GLRenderbuffer>& renderbuffer);
    static void readPixels(int x, int y, int width, int height, int format, int type, void* pixels);

    // State
    static void viewport(int x, int y, int width, int height);
    static void clearColor(double red, double green, double blue, double alpha);
    static void clear(int mask);
    static void enable(int cap);
    static void disable(int cap);
    static int getError();
    static void finish();

    // Deletes the object behind a handle that is going away (GLObject's destructor).
    static void release(GLKind kind, unsigned name);
};

}  // namespace platform
