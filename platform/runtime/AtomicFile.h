#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Replaces a file's contents so that a crash or a failed write at any moment leaves either the
// old contents or the new ones: the text is written to a fresh temporary file beside the target,
// synced to disk, then renamed over the target, and the folder is synced so the rename lasts too.
// The save slots and the headless screenshot both write this way.
class AtomicFile {
public:
    // Runs after the temporary file is complete, before the rename (tests simulate crashes).
    using BeforeRename = std::function<void(const std::string& tempPath)>;

    // Who may read the new file: saved data is the user's own business; a picture is an
    // ordinary file, readable as the umask allows.
    enum class Access { OwnerOnly, AsUmaskAllows };

    // Creates the folder when missing. Throws platform::Error, naming the file and the cause,
    // when any step fails; the temporary file is then removed and the target left untouched.
    static void write(const std::string& path, std::string_view contents,
                      const BeforeRename& beforeRename = nullptr,
                      Access access = Access::OwnerOnly);

    // Why write(path) could not replace the file, found before any data is ready and without
    // touching the target: its folder is missing or no folder, the target is a folder, or no
    // file can be created in the folder (tried with a temporary file, then removed). Nothing
    // when the way is clear; a full disk only shows when the data is written.
    static std::optional<std::string> whyNotReplaceable(const std::string& path);

    // Removes the temporary files that writes in `folder` left behind when their process died
    // before the rename; those of running processes stay. Answers how many went.
    static int removeStaleTemporaries(const std::string& folder);

private:
    static std::string writeTemporary(const std::string& path, std::string_view contents,
                                      Access access);
    static void syncFolder(const std::string& folder);
};

}  // namespace platform
