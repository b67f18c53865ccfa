#include "platform/system/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/runtime/Error.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw Error("Cannot " + what + " " + path + ": " + std::strerror(error));
}

// Beside the target (a rename stays within one file system), unique within the process and
// across processes sharing the folder, and short, so that any target name that fits fits.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const fs::path name = ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return (fs::path(path).parent_path() / name).string();
}

void writeAll(int fd, std::string_view contents, const std::string& path) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("write", path, errno);
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void AtomicFile::write(const std::string& path, std::string_view contents, const BeforeRename& beforeRename) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) throw Error("Cannot create folder " + folder.string() + ": " + ec.message());

    const std::string temp = writeTemporary(path, contents);
    try {
        if (beforeRename) beforeRename(temp);
        if (::rename(temp.c_str(), path.c_str()) != 0) fail("replace", path, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    syncFolder(folder.empty() ? "." : folder.string());
}

std::string AtomicFile::writeTemporary(const std::string& path, std::string_view contents) {
    const std::string temp = temporaryName(path);
    // Owner-only: saved data is the user's own business.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) fail("create", temp, errno);
    try {
        writeAll(fd, contents, temp);
        if (::fsync(fd) != 0) fail("sync", temp, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fail("close", temp, error);
    }
    return temp;
}

void AtomicFile::syncFolder(const std::string& folder) {
    // Best effort: the data is already in place; this only makes the rename survive power loss.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace platform
