/*
 * Gives GL handles their end of life and printed form; toString shows kind and name, e.g.
 * "[GLTexture 7]".
 */
#include "platform/gl/GLObject.h"

#include "platform/gl/GL.h"

namespace platform {

namespace {

const char* kindName(GLKind kind) {
    switch (kind) {
        case GLKind::Program: return "GLProgram";
        case GLKind::Shader: return "GLShader";
        case GLKind::Buffer: return "GLBuffer";
        case GLKind::Framebuffer: return "GLFramebuffer";
        case GLKind::Renderbuffer: return "GLRenderbuffer";
        case GLKind::Texture: return "GLTexture";
    }
    return "GLObject";
}

}  // namespace

// A name of 0 means GL::delete* already deleted the object through markDeleted, so it is never
// released twice.
GLObject::~GLObject() {
    if (_name != 0) GL::release(_kind, _name);
}

std::string GLObject::toString() const {
    return std::string("[") + kindName(_kind) + " " + std::to_string(_name) + "]";
}

}  // namespace platform
