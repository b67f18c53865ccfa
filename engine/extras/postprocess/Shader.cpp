/*
 * Builds a GL program from a list of source records: each is compiled and attached, and its shader
 * object is dropped once attached, then the program is linked. The other methods look up attribute
 * and uniform locations in that program and make it current. Without a GL context the constructor
 * returns early and `program` stays null. registerClass exposes compile, attribute, uniform and
 * bind by name, with no factory.
 */
#include "engine/extras/postprocess/Shader.h"

#include "platform/gl/GL.h"
#include "platform/gl/GLContext.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"
#include "platform/runtime/Trace.h"

namespace kestrel {

using platform::GL;

Shader::Shader(const std::vector<platform::Dynamic>& sources) {
    // Without GL there is nothing to build (and no log to trace).
    if (!platform::GLContext::isAvailable()) return;
    program = GL::createProgram();
    for (const platform::Dynamic& source : sources) {
        // A record whose "src" field is not a string is compiled as empty text.
        const platform::Dynamic text = platform::Reflect::field(source, "src");
        // Any "fragment" value that does not convert to true selects a vertex shader.
        const bool fragment = platform::Reflect::field(source, "fragment").toBool();
        auto shader = compile(text.isString() ? text.stringRef() : std::string(),
                              fragment ? GL::FRAGMENT_SHADER : GL::VERTEX_SHADER);
        // The program stays created but unlinked, and shaders attached by earlier records stay
        // attached.
        if (!shader) return;
        GL::attachShader(program, shader);
        // In GL, deleting a shader that is attached only flags it: the program keeps it alive from
        // here on.
        GL::deleteShader(shader);
    }
    GL::linkProgram(program);
    // A link failure only traces; the Shader object is still constructed.
    if (GL::getProgramParameter(program, GL::LINK_STATUS) == 0) {
        KS_TRACE(GL::getProgramInfoLog(program));
        KS_TRACE("VALIDATE_STATUS: " +
                 std::to_string(GL::getProgramParameter(program, GL::VALIDATE_STATUS)));
        KS_TRACE("ERROR: " + std::to_string(GL::getError()));
    }
}

platform::Ref<platform::GLShader> Shader::compile(const std::string& source, int type) {
    auto shader = GL::createShader(type);
    GL::shaderSource(shader, source);
    GL::compileShader(shader);
    if (GL::getShaderParameter(shader, GL::COMPILE_STATUS) != 0) return shader;
    KS_TRACE(GL::getShaderInfoLog(shader));
    return nullptr;
}

int Shader::attribute(const std::string& name) { return GL::getAttribLocation(program, name); }

int Shader::uniform(const std::string& name) { return GL::getUniformLocation(program, name); }

void Shader::bind() { GL::useProgram(program); }

void Shader::registerClass() {
    using S = Shader;
    platform::ClassInfo::define<S>("kestrel.effects.postprocess.Shader")
        .noFactory()
        .method("compile", &S::compile)
        .method("attribute", &S::attribute)
        .method("uniform", &S::uniform)
        .method("bind", &S::bind);
}

}  // namespace kestrel
