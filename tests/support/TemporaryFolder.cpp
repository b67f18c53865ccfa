/*
 * Makes a uniquely named temporary folder with mkdtemp and removes it, contents and all, on
 * destruction.
 */
#include "TemporaryFolder.h"

#include <stdlib.h>

namespace testsupport {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the XXXXXX in place; on failure _path stays empty.
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
}

}  // namespace testsupport
