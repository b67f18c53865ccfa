#include "platform/backend/InputScript.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <map>
#include <new>

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/InputPacer.h"
#include "platform/runtime/PathKind.h"
#include "platform/runtime/PrintableText.h"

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

// A decimal number, with an optional sign ("+5" too) and exponent; no infinity or NaN.
bool readNumber(std::string_view word, double& out) {
    if (word == "left") return out = 0, true;
    if (word == "middle") return out = 1, true;
    if (word == "right") return out = 2, true;
    if (word.size() > 1 && word[0] == '+' && word[1] != '-') word.remove_prefix(1);
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, out);
    return error == std::errc() && stop == end && std::isfinite(out) && std::abs(out) < 1e9;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The line's words, split at blanks; they point into the line.
void splitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at])) ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
}

std::string lowerCase(std::string_view word) {
    std::string lower(word);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Refuses a line; the reason is written out only when it is asked for (`error` not null), as a
// wrong file may have millions of lines to refuse.
template <typename Reason>
bool refuse(std::string* error, Reason reason) {
    if (error) *error = reason();
    return false;
}

bool parseLine(std::string_view line, std::vector<std::string_view>& words,
               InputScript::Entry& entry, std::string* error) {
    splitWords(line, words);
    double frame = 0;
    if (words.size() < 2 || !readNumber(words[0], frame) || frame < 0 || frame != std::floor(frame))
        return refuse(error, [] { return "expected a frame number and an event"; });
    const std::string kind = lowerCase(words[1]);
    auto found = kinds().find(kind);
    if (found == kinds().end())
        return refuse(error, [&] { return "unknown event " + PrintableText::quoted(words[1]); });
    const int count = static_cast<int>(words.size()) - 2;
    if (count < found->second.first || count > found->second.second)
        return refuse(error, [&] { return "wrong number of values for " + kind; });
    double values[2] = {0, -1};
    for (int i = 0; i < count; ++i)
        if (!readNumber(words[2 + i], values[i]))
            return refuse(error,
                          [&] { return "not a number: " + PrintableText::quoted(words[2 + i]); });
    if ((kind == "mousedown" || kind == "mouseup") && (values[0] < 0 || values[0] > 2))
        return refuse(error, [] { return "mouse button must be 0, 1 or 2"; });
    entry = {static_cast<int>(frame), kind, values[0], values[1]};
    return true;
}

constexpr const char* NOT_ENOUGH_MEMORY = "not enough memory to read it";

std::string tooLarge() {
    return "is larger than " + std::to_string(InputScript::MAX_FILE_BYTES >> 20) +
           " MiB, more than any input script needs";
}

// Why the opened file is no script to read, or nothing: a pipe or a device is read as it comes.
std::string refusalOf(const struct stat& info) {
    const PathKind kind = PathKind::of(info.st_mode);
    if (kind == PathKind::Directory) return kind.whyNoFile();
    if (kind == PathKind::RegularFile && info.st_size > InputScript::MAX_FILE_BYTES)
        return tooLarge();
    return "";
}

// Waits until a program opens the pipe to write into it (or has come and gone), telling
// `waiting` first when none is there yet.
void waitForWriter(int fd, const std::function<void()>& waiting) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 0) == 0 && waiting) waiting();
    while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
}

// Reads to the end, never past the bound: a file may grow while it is read, and a device or
// a pipe may never end. A named pipe read before any program writes into it gives nothing yet:
// then the writer is waited for, as any reader of a pipe does.
std::string readBounded(int fd, bool fromPipe, std::string& text,
                        const std::function<void()>& waiting) {
    char chunk[65536];
    bool writerMayCome = fromPipe;
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return PathKind::systemReason(errno);
        if (got == 0 && !writerMayCome) return "";
        if (got == 0) {
            waitForWriter(fd, waiting);
            writerMayCome = false;
            continue;
        }
        writerMayCome = false;
        text.append(chunk, static_cast<std::size_t>(got));
        if (static_cast<long long>(text.size()) > InputScript::MAX_FILE_BYTES) return tooLarge();
    }
}

// Reads a script file into `text`; the reason when it cannot. Opened without waiting for a
// writer, so that a folder is refused at once; read blocking, as the script is needed whole
// before the first frame.
std::string readScriptFile(const std::string& path, std::string& text,
                           const std::function<void()>& waiting) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return PathKind::whyNotOpened(path, errno);
    struct stat info {};
    std::string why = ::fstat(fd, &info) != 0 ? PathKind::systemReason(errno) : refusalOf(info);
    if (why.empty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        why = PathKind::systemReason(errno);
    if (why.empty()) {
        try {
            why = readBounded(fd, PathKind::of(info.st_mode) == PathKind::Pipe, text, waiting);
        } catch (const std::bad_alloc&) {
            why = NOT_ENOUGH_MEMORY;
        }
    }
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

InputScript InputScript::parse(std::string_view text, std::vector<std::string>* errors) {
    InputScript script;
    std::vector<std::string_view> words;
    long long number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string_view::npos || line[start] == '#') continue;
        // Only the first few refusals are told: a wrong file of millions of lines in a few lines.
        const bool told = errors && script._skippedLines < MAX_REPORTED_ERRORS;
        Entry entry;
        std::string error;
        if (parseLine(line, words, entry, told ? &error : nullptr)) {
            script._entries.push_back(entry);
            continue;
        }
        if (told) errors->push_back("line " + std::to_string(number) + ": " + error);
        ++script._skippedLines;
    }
    std::stable_sort(script._entries.begin(), script._entries.end(),
                     [](const Entry& x, const Entry& y) { return x.frame < y.frame; });
    return script;
}

bool InputScript::load(const std::string& path, InputScript& out, std::vector<std::string>* errors,
                       std::string* problem, const std::function<void()>& waitingForWriter) {
    std::string text;
    std::string why = readScriptFile(path, text, waitingForWriter);
    try {
        if (why.empty()) out = parse(text, errors);
    } catch (const std::bad_alloc&) {
        why = NOT_ENOUGH_MEMORY;
    }
    if (problem) *problem = why;
    return why.empty();
}

void InputScript::apply(HeadlessBackend& backend, InputPacer& pacer, int frame) const {
    using Kind = InputPacer::Pressable::Kind;
    auto first = std::lower_bound(_entries.begin(), _entries.end(), frame,
                                  [](const Entry& e, int f) { return e.frame < f; });
    for (auto it = first; it != _entries.end() && it->frame == frame; ++it) {
        const Entry& e = *it;
        const int code = static_cast<int>(e.a);
        const int charCode = e.b >= 0 ? static_cast<int>(e.b) : defaultCharCode(code);
        HeadlessBackend* to = &backend;
        if (e.kind == "keydown")
            pacer.change({Kind::KEY, code}, [to, code, charCode] { to->keyDown(code, charCode); });
        else if (e.kind == "keyup")
            pacer.change({Kind::KEY, code}, [to, code, charCode] { to->keyUp(code, charCode); });
        else if (e.kind == "mousedown")
            pacer.change({Kind::MOUSE_BUTTON, code}, [to, code] { to->mouseDown(code); });
        else if (e.kind == "mouseup")
            pacer.change({Kind::MOUSE_BUTTON, code}, [to, code] { to->mouseUp(code); });
        else if (e.kind == "mousemove")
            pacer.other([to, x = e.a, y = e.b] { to->mouseMove(x, y); });
        else if (e.kind == "wheel") pacer.other([to, code] { to->mouseWheel(code); });
        else if (e.kind == "focusin" || e.kind == "focusout")
            pacer.other([to, in = e.kind == "focusin"] { to->focus(in); });
    }
}

}  // namespace platform
