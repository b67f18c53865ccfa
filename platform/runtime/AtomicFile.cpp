#include "platform/runtime/AtomicFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/runtime/AtomicFileTarget.h"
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
// `length` pads the count with zeros to a name of at least that many bytes (a probe for a
// name that long), still one that removeStaleTemporaries knows.
std::string temporaryName(const std::string& path, std::size_t length = 0) {
    static std::atomic<unsigned> counter{0};
    const std::string head = std::string(TEMPORARY_PREFIX) + std::to_string(::getpid()) + "-";
    std::string count = std::to_string(counter++);
    if (head.size() + count.size() < length)
        count.insert(0, length - head.size() - count.size(), '0');
    return (fs::path(path).parent_path() / (head + count)).string();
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

// While alive, a write into a pipe whose reader went away fails with EPIPE in this thread
// instead of raising the signal that ends the process; the signal it raised is then dropped.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&_pipe);
        sigaddset(&_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &_pipe, &_before);
        _wasPending = isPending();
    }
    ~PipeSignalHeld() {
        if (!_wasPending && isPending()) {
            const timespec now{};
            sigtimedwait(&_pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &_before, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    static bool isPending() {
        sigset_t pending;
        return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }

    sigset_t _pipe{};
    sigset_t _before{};
    bool _wasPending = false;
};

bool isPipe(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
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

void AtomicFile::write(const std::string& path, std::string_view contents,
                       const BeforeRename& beforeRename, Access access) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) throw Error("Cannot create folder " + folder.string() + ": " + ec.message());

    const AtomicFileTarget target = AtomicFileTarget::of(path);
    switch (target.way()) {
        case AtomicFileTarget::Way::Refuse:
            throw Error("Cannot write " + path + ", which " + target.whyRefused());
        case AtomicFileTarget::Way::WriteInto: return writeInto(target.path(), contents);
        case AtomicFileTarget::Way::Replace:
            return replace(target.path(), contents, beforeRename, access);
    }
}

void AtomicFile::replace(const std::string& path, std::string_view contents,
                         const BeforeRename& beforeRename, Access access) {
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

void AtomicFile::writeInto(const std::string& path, std::string_view contents) {
    // Opened without waiting: a pipe no program reads would otherwise hold the program forever.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENXIO && isPipe(path))
        throw Error("Cannot write " + path + ": no program is reading the pipe");
    if (fd < 0) fail("open", path, errno);
    // Once a reader is there, the data goes at the reader's pace, as into any pipe.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    try {
        const PipeSignalHeld held;
        writeAll(fd, contents, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) fail("close", path, errno);
}

std::optional<std::string> AtomicFile::whyNotReplaceable(const std::string& path) {
    const fs::path folder = folderOf(path);
    std::error_code ec;
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (!fs::exists(folderStatus)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folderStatus)) return folder.string() + " is not a folder";
    const AtomicFileTarget target = AtomicFileTarget::of(path);
    switch (target.way()) {
        case AtomicFileTarget::Way::Refuse: return path + " " + target.whyRefused();
        case AtomicFileTarget::Way::WriteInto:
            // Not opened: opening and closing a pipe would end the input of a waiting reader.
            if (::access(path.c_str(), W_OK) != 0)
                return path + " cannot be written: " + std::strerror(errno);
            return std::nullopt;
        case AtomicFileTarget::Way::Replace: return whyNoFileBeside(target.path());
    }
    return std::nullopt;
}

std::optional<std::string> AtomicFile::whyNoFileBeside(const std::string& path) {
    // As long a name as the file's own (or the temporary file's, if longer), so that a name
    // too long for the folder shows now rather than when the data is written.
    const std::size_t length = fs::path(path).filename().string().size();
    const std::string probe = temporaryName(path, length);
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        const std::string named =
            error == ENAMETOOLONG ? " with a name of " + std::to_string(length) + " bytes" : "";
        return "cannot create a file" + named + " in " + folderOf(path).string() + ": " +
               std::strerror(error);
    }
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
