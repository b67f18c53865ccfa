#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Replaces a file's contents so that a crash at any moment leaves either the old contents or
// the new ones: the text is written to a fresh temporary file beside the target, synced to
// disk, then renamed over the target, and the folder is synced so the rename lasts too.
class AtomicFile {
public:
    // Runs after the temporary file is complete, before the rename (tests simulate crashes).
    using BeforeRename = std::function<void(const std::string& tempPath)>;

    // Creates the folder when missing. Throws platform::Error, naming the file and the cause,
    // when any step fails; the temporary file is then removed and the target left untouched.
    static void write(const std::string& path, std::string_view contents,
                      const BeforeRename& beforeRename = nullptr);

    // Removes the temporary files that writes in `folder` left behind when their process died
    // before the rename; those of running processes stay. Answers how many went.
    static int removeStaleTemporaries(const std::string& folder);

private:
    static std::string writeTemporary(const std::string& path, std::string_view contents);
    static void syncFolder(const std::string& folder);
};

}  // namespace platform
