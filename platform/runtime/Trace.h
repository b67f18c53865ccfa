#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/Dynamic.h"

namespace platform {

// Trace output: the source file's name, a colon, the line number, a colon and a blank, then
// the value as text ("Main.cpp:12: hello"). Lines go to standard output unless a sink is set.
class Trace {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void write(std::string_view file, int line, const Dynamic& value);
    // The line without its end-of-line; `file` may be a path, only its last part is shown.
    static std::string format(std::string_view file, int line, const Dynamic& value);
    // Replaces the output (tests capture it); null restores standard output.
    static void setSink(Sink sink);
};

}  // namespace platform

// Traces a value with the calling file and line.
#define KS_TRACE(value) ::platform::Trace::write(__FILE__, __LINE__, (value))
