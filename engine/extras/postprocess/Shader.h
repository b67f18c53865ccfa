#pragma once

#include <string>
#include <vector>

#include "platform/gl/GLObject.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// A GL program built from shader sources.
//
// Each source is a record with the fields "src" (the text) and "fragment" (true for a
// fragment shader, false for a vertex shader). The sources are compiled and attached in
// order, then the program is linked. Failures go to the trace output and throw nothing: a
// source that does not compile stops the build there (the program is never linked); a
// program that does not link traces its log, its validation status and the GL error.
class Shader : public platform::Object {
public:
    explicit Shader(const std::vector<platform::Dynamic>& sources);

    static void registerClass();

    platform::Ref<platform::GLProgram> program;

    // A compiled shader of the type, or null (its log traced) when it does not compile.
    platform::Ref<platform::GLShader> compile(const std::string& source, int type);
    // The location of an attribute of the program (-1 when it has none).
    int attribute(const std::string& name);
    // The location of a uniform of the program (-1 when it has none).
    int uniform(const std::string& name);
    // Makes the program the one in use.
    void bind();

    std::string toString() const override { return "[object Shader]"; }
};

}  // namespace kestrel
