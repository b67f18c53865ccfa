#pragma once

#include <string>

#include "platform/runtime/Object.h"

namespace platform {

enum class GLKind { Program, Shader, Buffer, Framebuffer, Renderbuffer, Texture };

// A GL object of the current context, known by its name (its number in GL).
//
// GL::create* makes handles and GL::delete* deletes their objects. A handle whose object was
// not deleted deletes it when its last reference goes (while GL is available), so passes
// that are dropped do not leave their textures behind in the context.
class GLObject : public Object {
public:
    GLObject(GLKind kind, unsigned name) : _kind(kind), _name(name) {}
    ~GLObject() override;

    GLKind kind() const { return _kind; }
    // The object's name in GL; 0 once it was deleted.
    unsigned name() const { return _name; }
    // Called by GL::delete*: the object is gone, the handle stays as a dead value.
    void markDeleted() { _name = 0; }

    std::string toString() const override;

private:
    GLKind _kind;
    unsigned _name;
};

// The handle types, one per kind, so that a texture cannot be passed where a buffer goes.
template <GLKind K>
class GLHandle final : public GLObject {
public:
    explicit GLHandle(unsigned name) : GLObject(K, name) {}
};

using GLProgram = GLHandle<GLKind::Program>;
using GLShader = GLHandle<GLKind::Shader>;
using GLBuffer = GLHandle<GLKind::Buffer>;
using GLFramebuffer = GLHandle<GLKind::Framebuffer>;
using GLRenderbuffer = GLHandle<GLKind::Renderbuffer>;
using GLTexture = GLHandle<GLKind::Texture>;

}  // namespace platform
