/*
 * Formats trace lines as the file's last path part, line number and value text, then hands them to
 * a replaceable sink, or to standard output when none is set.
 */
#include "platform/runtime/Trace.h"

#include <cstdio>

namespace platform {

namespace {

Trace::Sink& sink() {
    static Trace::Sink instance;
    return instance;
}

}  // namespace

std::string Trace::format(std::string_view file, int line, const Dynamic& value) {
    auto slash = file.find_last_of("/\\");
    // Splits at the last slash or backslash, so "src\Main.cpp" becomes "Main.cpp"; a name with
    // neither stays whole.
    std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
    return std::string(name) + ":" + std::to_string(line) + ": " + value.toString();
}

void Trace::write(std::string_view file, int line, const Dynamic& value) {
    std::string text = format(file, line, value);
    if (sink()) {
        sink()(text);
        return;
    }
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Trace::setSink(Sink s) { sink() = std::move(s); }

}  // namespace platform
