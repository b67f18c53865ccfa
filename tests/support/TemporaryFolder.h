#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder of its own under the system's temporary folder (so tests run side by side never
// share one), removed with everything in it when the object goes. Made private to the user, as
// XDG_RUNTIME_DIR must be.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace testsupport
