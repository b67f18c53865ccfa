#pragma once

#include <string>
#include <string_view>

namespace platform {

// The name of the temporary file an AtomicFile write fills beside its target, held for as long
// as the object lives: "<folder>/.tmp-<pid>-<n>". While it is held, Ctrl-C (SIGINT) or SIGTERM,
// which would end the process and leave the file beside the user's own for good, removes it
// first and then ends the process as the signal would have.
//
// The handler does only what a signal handler may: the names are kept in a table made before
// any signal can come, and it unlinks each, puts the signal's default action back and raises the
// signal again. It is installed while a temporary file is held, and only for a signal whose
// action is the default: a signal that the program ignores or handles itself (the window's
// backend turns both into a request to quit) keeps its way, and the write goes on.
class AtomicFileTemporary {
public:
    // Every temporary file's name starts so.
    static constexpr std::string_view PREFIX = ".tmp-";

    // A fresh name beside `target` (a rename stays within one file system), unique within the
    // process and across processes sharing the folder, and short, so that any target name that
    // fits fits. Nothing is created.
    explicit AtomicFileTemporary(const std::string& target);
    ~AtomicFileTemporary();
    AtomicFileTemporary(const AtomicFileTemporary&) = delete;
    AtomicFileTemporary& operator=(const AtomicFileTemporary&) = delete;

    const std::string& path() const { return _path; }

    // How many names can be held at once; a write beyond them still works, and its file is
    // only left to the clean-up of stale temporary files.
    static constexpr int CAPACITY = 16;

private:
    std::string _path;
    int _slot = -1;
};

}  // namespace platform
