#include "platform/runtime/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/runtime/Error.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw Error("Cannot " + what + " " + path + ": " + std::strerror(error));
}

constexpr std::string_view TEMPORARY_PREFIX = ".tmp-";

// Beside the target (a rename stays within one file system), unique within the process and
// across processes sharing the folder, and short, so that any target name that fits fits.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const fs::path name = std::string(TEMPORARY_PREFIX) + std::to_string(::getpid()) + "-" +
                          std::to_string(counter++);
    return (fs::path(path).parent_path() / name).string();
}

// The process that wrote a temporary file named ".tmp-<pid>-<n>"; 0 for any other name.
pid_t writerOf(const std::string& name) {
    if (name.rfind(TEMPORARY_PREFIX, 0) != 0) return 0;
    const char* last = name.data() + name.size();
    long pid = 0;
    unsigned count = 0;
    const auto [afterPid, pidError] =
        std::from_chars(name.data() + TEMPORARY_PREFIX.size(), last, pid);
    if (pidError != std::errc() || afterPid == last || *afterPid != '-') return 0;
    const auto [afterCount, countError] = std::from_chars(afterPid + 1, last, count);
    if (countError != std::errc() || afterCount != last) return 0;
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

// The folder a file of that path lies in ("." for a bare name).
fs::path folderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool isRunning(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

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

void AtomicFile::write(const std::string& path, std::string_view contents,
                       const BeforeRename& beforeRename, Access access) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) throw Error("Cannot create folder " + folder.string() + ": " + ec.message());

    const std::string temp = writeTemporary(path, contents, access);
    try {
        if (beforeRename) beforeRename(temp);
        if (::rename(temp.c_str(), path.c_str()) != 0) fail("replace", path, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    syncFolder(folderOf(path).string());
}

std::optional<std::string> AtomicFile::whyNotReplaceable(const std::string& path) {
    const fs::path folder = folderOf(path);
    std::error_code ec;
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (!fs::exists(folderStatus)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folderStatus)) return folder.string() + " is not a folder";
    if (fs::is_directory(fs::status(path, ec))) return path + " is a folder";
    const std::string probe = temporaryName(path);
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

std::string AtomicFile::writeTemporary(const std::string& path, std::string_view contents,
                                       Access access) {
    const std::string temp = temporaryName(path);
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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

int AtomicFile::removeStaleTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t writer = writerOf(it->path().filename().string());
        if (writer <= 0 || isRunning(writer)) continue;
        std::error_code removeError;
        if (it->is_regular_file(removeError) && fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

void AtomicFile::syncFolder(const std::string& folder) {
    // Best effort: the data is already in place; this only makes the rename survive power loss.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace platform
