#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// What a path turned out to be, and the words every message uses for it. The readers and
// writers of files decide on a path's kind here and compare kinds, never the text of a message,
// so that a directory, a socket or a missing file is named alike wherever it turns up.
//
//   const PathKind kind = PathKind::of(status.st_mode);
//   if (kind == PathKind::Directory) return "it " + kind.whyNoFile();  // "it is a directory"
class PathKind {
public:
    enum Value { Missing, RegularFile, Directory, Pipe, Device, Socket, SymbolicLink };

    // The words for what a path turned out to be, as the rest of a sentence about it.
    static constexpr const char* NO_SUCH_FILE = "no such file";
    static constexpr const char* IS_DIRECTORY = "is a directory";
    static constexpr const char* IS_SOCKET = "is a socket";
    static constexpr const char* NOT_REGULAR = "is not a regular file (a device or a pipe)";
    static constexpr const char* IS_LINK = "is a symbolic link";
    // Said of a path that should be a directory and is something else.
    static constexpr const char* NOT_A_DIRECTORY = "is not a directory";

    // A kind converts from and to its value, so that kinds are compared and switched on as the
    // enumeration's values are.
    constexpr PathKind(Value value) : _value(value) {}
    constexpr operator Value() const { return _value; }

    // The kind of a file of that mode, as stat() or lstat() gives it.
    static PathKind of(mode_t mode);

    // The kind as a noun with its article: "a directory", "a pipe", "nothing"...
    const char* noun() const;
    // Why a path of this kind cannot be read as a file: NO_SUCH_FILE, IS_DIRECTORY, IS_SOCKET,
    // NOT_REGULAR (a pipe or a device), IS_LINK. Empty for a regular file.
    std::string whyNoFile() const;

    // The system's reason for a failed call, as the rest of a sentence: strerror's words with
    // the first letter small ("permission denied", "too many levels of symbolic links").
    static std::string systemReason(int error);

    // What refused to be opened with that error: a socket, which no open takes (ENXIO), or
    // Missing for anything else (nothing there, or the system's reason says it).
    static PathKind ofFailedOpen(const std::string& path, int error);
    // Why the path could not be opened: NO_SUCH_FILE, IS_SOCKET, else the system's reason.
    static std::string whyNotOpened(const std::string& path, int error);

private:
    Value _value;
};

}  // namespace platform
