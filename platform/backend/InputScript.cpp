#include "platform/backend/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "platform/backend/HeadlessBackend.h"

namespace platform {

namespace {

// Kind -> number of values it takes (minimum, maximum).
const std::map<std::string, std::pair<int, int>>& kinds() {
    static const std::map<std::string, std::pair<int, int>> table = {
        {"keydown", {1, 2}}, {"keyup", {1, 2}}, {"mousemove", {2, 2}}, {"mousedown", {0, 1}},
        {"mouseup", {0, 1}}, {"wheel", {1, 1}}, {"focusin", {0, 0}},   {"focusout", {0, 0}},
    };
    return table;
}

bool readNumber(const std::string& word, double& out) {
    if (word == "left") return out = 0, true;
    if (word == "middle") return out = 1, true;
    if (word == "right") return out = 2, true;
    std::istringstream in(word);
    in >> out;
    return in && in.eof() && std::isfinite(out) && std::abs(out) < 1e9;
}

bool parseLine(const std::string& line, InputScript::Entry& entry, std::string& error) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    double frame = 0;
    if (words.size() < 2 || !readNumber(words[0], frame) || frame < 0 || frame != std::floor(frame))
        return error = "expected a frame number and an event", false;
    std::string kind = words[1];
    std::transform(kind.begin(), kind.end(), kind.begin(), ::tolower);
    auto found = kinds().find(kind);
    if (found == kinds().end()) return error = "unknown event \"" + words[1] + "\"", false;
    const int count = static_cast<int>(words.size()) - 2;
    if (count < found->second.first || count > found->second.second)
        return error = "wrong number of values for " + kind, false;
    double values[2] = {0, -1};
    for (int i = 0; i < count; ++i)
        if (!readNumber(words[2 + i], values[i]))
            return error = "not a number: \"" + words[2 + i] + "\"", false;
    if ((kind == "mousedown" || kind == "mouseup") && (values[0] < 0 || values[0] > 2))
        return error = "mouse button must be 0, 1 or 2", false;
    entry = {static_cast<int>(frame), kind, values[0], values[1]};
    return true;
}

std::string tooLarge() {
    return "is larger than " + std::to_string(InputScript::MAX_FILE_BYTES >> 20) +
           " MiB, more than any input script needs";
}

// Why the opened file is no script to read, or nothing.
std::string refusalOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "is a directory";
    if (!S_ISREG(info.st_mode)) return "is not a regular file (a device or a pipe)";
    if (info.st_size > InputScript::MAX_FILE_BYTES) return tooLarge();
    return "";
}

// Reads to the end, never past the bound: the file may grow while it is read.
std::string readBounded(int fd, std::string& text) {
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) return "";
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::strerror(errno);
        text.append(chunk, static_cast<std::size_t>(got));
        if (static_cast<long long>(text.size()) > InputScript::MAX_FILE_BYTES) return tooLarge();
    }
}

// Reads a script file into `text`; the reason when it cannot. Opened without blocking, so a
// pipe nobody writes to is refused instead of waited on.
std::string readScriptFile(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? "no such file" : std::strerror(errno);
    std::string why = refusalOf(fd);
    if (why.empty()) why = readBounded(fd, text);
    ::close(fd);
    return why;
}

}  // namespace

int InputScript::defaultCharCode(int keyCode) {
    if (keyCode >= 65 && keyCode <= 90) return keyCode + 32;
    if (keyCode >= 48 && keyCode <= 57) return keyCode;
    if (keyCode >= 96 && keyCode <= 105) return keyCode - 48;
    switch (keyCode) {
        case 8:
        case 9:
        case 13:
        case 27:
        case 32: return keyCode;
        case 187: return '=';
        case 189: return '-';
        case 192: return '`';
        case 220: return '\\';
        default: return 0;
    }
}

InputScript InputScript::parse(const std::string& text, std::vector<std::string>* errors) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        Entry entry;
        std::string error;
        if (parseLine(line, entry, error)) script._entries.push_back(entry);
        else if (errors) errors->push_back("line " + std::to_string(number) + ": " + error);
    }
    std::stable_sort(script._entries.begin(), script._entries.end(),
                     [](const Entry& x, const Entry& y) { return x.frame < y.frame; });
    return script;
}

bool InputScript::load(const std::string& path, InputScript& out, std::vector<std::string>* errors,
                       std::string* problem) {
    std::string text;
    std::string why = readScriptFile(path, text);
    if (problem) *problem = why;
    if (!why.empty()) return false;
    out = parse(text, errors);
    return true;
}

void InputScript::apply(HeadlessBackend& backend, int frame) const {
    auto first = std::lower_bound(_entries.begin(), _entries.end(), frame,
                                  [](const Entry& e, int f) { return e.frame < f; });
    for (auto it = first; it != _entries.end() && it->frame == frame; ++it) {
        const Entry& e = *it;
        const int code = static_cast<int>(e.a);
        const int charCode = e.b >= 0 ? static_cast<int>(e.b) : defaultCharCode(code);
        if (e.kind == "keydown") backend.keyDown(code, charCode);
        else if (e.kind == "keyup") backend.keyUp(code, charCode);
        else if (e.kind == "mousemove") backend.mouseMove(e.a, e.b);
        else if (e.kind == "mousedown") backend.mouseDown(code);
        else if (e.kind == "mouseup") backend.mouseUp(code);
        else if (e.kind == "wheel") backend.mouseWheel(code);
        else if (e.kind == "focusin") backend.focus(true);
        else if (e.kind == "focusout") backend.focus(false);
    }
}

}  // namespace platform
