#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Replaces a file's contents so that a crash or a failed write at any moment leaves either the
// old contents or the new ones: the text is written to a fresh temporary file beside the target,
// synced to disk, then renamed over the target, and the folder is synced so the rename lasts too.
// A regular file is only ever replaced whole, never truncated and written where it is. The
// output goes where the path points (AtomicFileTarget): through a symbolic link to the file it
// names, which is replaced there while the link stays; straight into a pipe or a device, which
// is never replaced; through the descriptor of a file the process already holds open
// (/dev/stdout), which is never replaced either. Ctrl-C or SIGTERM while the temporary file
// exists removes it before the process ends (AtomicFileTemporary). The save slots and the
// headless screenshot both write this way.
class AtomicFile {
public:
    // Runs after the temporary file is complete, before the rename (tests simulate crashes).
    using BeforeRename = std::function<void(const std::string& tempPath)>;

    // Who may read a new file: saved data is the user's own business; a picture is an ordinary
    // file, readable as the umask allows. A file that is replaced keeps the mode it had.
    enum class Access { OwnerOnly, AsUmaskAllows };

    // Creates the folder when missing (not the folder a link points into). Throws
    // AtomicFileError (a platform::Error), naming the path given and the cause, when any step
    // fails; the temporary file is then removed and the target left untouched. Decides on what
    // the path turns out to be when it is opened: a regular file its user may not write is
    // refused, as the shell refuses it; a pipe is opened without waiting: one that no program
    // reads is refused ("no program is reading the pipe"); once a reader is there the data goes
    // at its pace, and a reader that goes away is an error, not the end of the process. An open
    // descriptor keeps its place: one opened for appending appends, another writes at its offset.
    static void write(const std::string& path, std::string_view contents,
                      const BeforeRename& beforeRename = nullptr,
                      Access access = Access::OwnerOnly);

    // Why write(path) could not succeed, found before any data is ready and without changing
    // the target: each step of the write is asked beforehand. Its folder is missing, no
    // directory or cannot be looked up (with the system's reason); the path is a directory or a
    // socket; a link on the way cannot be followed (a loop, a name too long); the file or device
    // cannot be opened for writing as the write opens it (opened and closed again: its user may
    // not write it, a program is running from it, a device has nothing behind it such as
    // /dev/tty without a terminal); the file may not be renamed over (another user's file in a
    // folder with the sticky bit); no file can be created where the file goes (tried with a
    // temporary file, then removed); a pipe cannot be written; or a descriptor is not open for
    // writing. Nothing when the way is clear; a pipe is not opened (that would end a waiting
    // reader's input), so a missing reader, like a full disk, only shows when the data is
    // written.
    static std::optional<std::string> whyNotReplaceable(const std::string& path);

    // Removes the temporary files that writes in `folder` left behind when their process died
    // before the rename; those of running processes stay. Answers how many went.
    static int removeStaleTemporaries(const std::string& folder);

private:
    static void writeThroughOpening(const std::string& path, const std::string& final,
                                    std::string_view contents, const BeforeRename& beforeRename,
                                    Access access);
    static void replace(const std::string& path, const std::string& final,
                        std::string_view contents, const BeforeRename& beforeRename, Access access,
                        std::optional<mode_t> keptMode);
    static void writeInto(int fd, const std::string& path, std::string_view contents);
    static std::optional<std::string> whyNoFolder(const std::string& path);
    static std::optional<std::string> whyNotWritable(const std::string& path);
    static std::optional<std::string> whyNotOpened(const std::string& path);
    static std::optional<std::string> whyNotRenamedOver(const std::string& path,
                                                        const std::string& final);
    static std::optional<std::string> whyNoFileBeside(const std::string& path);
    static void writeTemporary(const std::string& path, const std::string& final,
                               const std::string& temp, std::string_view contents, Access access,
                               std::optional<mode_t> keptMode);
    static void syncFolder(const std::string& folder);
};

}  // namespace platform
