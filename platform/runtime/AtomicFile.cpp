#include "platform/runtime/AtomicFile.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/runtime/AtomicFileError.h"
#include "platform/runtime/AtomicFileTarget.h"
#include "platform/runtime/AtomicFileTemporary.h"
#include "platform/runtime/PathKind.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// How the write opens what stands at the path, and the check asks the same: neither created nor
// truncated, and without waiting (a pipe no program reads would hold the program forever).
constexpr int OPEN_FOR_WRITING = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The process that wrote a temporary file named ".tmp-<pid>-<n>"; 0 for any other name.
pid_t writerOf(const std::string& name) {
    constexpr std::string_view PREFIX = AtomicFileTemporary::PREFIX;
    if (name.rfind(PREFIX, 0) != 0) return 0;
    const char* last = name.data() + name.size();
    long pid = 0;
    unsigned count = 0;
    const auto [afterPid, pidError] = std::from_chars(name.data() + PREFIX.size(), last, pid);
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

std::string shown(const fs::path& path) { return AtomicFileError::shown(path.string()); }

std::string reason(int error) { return PathKind::systemReason(error); }

// Whether the process may act on files of other users as their owner (CAP_FOWNER), as root
// usually may.
bool overridesOwnership() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, sets) != 0) return false;
    return (sets[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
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

// A descriptor opened here, closed however the scope ends; close() tells whether the data
// written through it was taken.
class OpenedFile {
public:
    explicit OpenedFile(int fd) : _fd(fd) {}
    ~OpenedFile() { close(); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    int fd() const { return _fd; }
    // 0, or the system's error number.
    int close() {
        const int result = _fd >= 0 && ::close(_fd) != 0 ? errno : 0;
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

bool isPipe(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && PathKind::of(status.st_mode) == PathKind::Pipe;
}

// Writes all of `contents`; answers 0 or the system's error number.
int writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Creates the folder a file goes in when it is missing (not the folder a link points into).
void makeFolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec)
        throw AtomicFileError(
            path, "cannot create the folder " + shown(folder) + ": " + reason(ec.value()));
}

}  // namespace

void AtomicFile::write(const std::string& path, std::string_view contents,
                       const BeforeRename& beforeRename, Access access) {
    makeFolderOf(path);
    const AtomicFileTarget target = AtomicFileTarget::of(path);
    switch (target.way()) {
        case AtomicFileTarget::Way::Refuse:
            throw AtomicFileError(path, "it " + target.whyRefused());
        case AtomicFileTarget::Way::Descriptor:
            // Whatever the program printed before through the C library goes first.
            std::fflush(nullptr);
            return writeInto(target.descriptor(), path, contents);
        case AtomicFileTarget::Way::WriteInto:
        case AtomicFileTarget::Way::Replace:
            return writeThroughOpening(path, target.path(), contents, beforeRename, access);
    }
}

void AtomicFile::writeThroughOpening(const std::string& path, const std::string& final,
                                     std::string_view contents, const BeforeRename& beforeRename,
                                     Access access) {
    // What it turns out to be when it is opened decides the way, so a file put there since the
    // path was looked at is still replaced whole. Opening it for writing is also the system's
    // own check that its user may write it.
    OpenedFile file(::open(path.c_str(), OPEN_FOR_WRITING));
    if (file.fd() < 0) {
        if (errno == ENOENT) return replace(path, final, contents, beforeRename, access, {});
        if (errno == ENXIO && isPipe(path))
            throw AtomicFileError(path, "no program is reading the pipe");
        throw AtomicFileError(path, reason(errno));
    }
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0) throw AtomicFileError(path, reason(errno));
    if (PathKind::of(status.st_mode) == PathKind::RegularFile) {
        file.close();
        return replace(path, final, contents, beforeRename, access, status.st_mode & 0777);
    }
    // A pipe or a device: once a reader is there, the data goes at the reader's pace.
    ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);
    writeInto(file.fd(), path, contents);
    if (const int error = file.close()) throw AtomicFileError(path, reason(error));
}

void AtomicFile::replace(const std::string& path, const std::string& final,
                         std::string_view contents, const BeforeRename& beforeRename, Access access,
                         std::optional<mode_t> keptMode) {
    // Named for as long as it may exist: a signal that ends the process removes it first.
    const AtomicFileTemporary temp(final);
    writeTemporary(path, final, temp.path(), contents, access, keptMode);
    try {
        if (beforeRename) beforeRename(temp.path());
        if (::rename(temp.path().c_str(), final.c_str()) != 0)
            throw AtomicFileError(path, reason(errno));
    } catch (...) {
        ::unlink(temp.path().c_str());
        throw;
    }
    syncFolder(folderOf(final).string());
}

void AtomicFile::writeInto(int fd, const std::string& path, std::string_view contents) {
    const PipeSignalHeld held;
    if (const int error = writeAll(fd, contents)) throw AtomicFileError(path, reason(error));
}

std::optional<std::string> AtomicFile::whyNotReplaceable(const std::string& path) {
    if (auto problem = whyNoFolder(path)) return problem;
    const AtomicFileTarget target = AtomicFileTarget::of(path);
    switch (target.way()) {
        case AtomicFileTarget::Way::Refuse: return shown(path) + " " + target.whyRefused();
        case AtomicFileTarget::Way::Descriptor: return std::nullopt;
        case AtomicFileTarget::Way::WriteInto:
            // Not opened: opening and closing a pipe would end the input of a waiting reader.
            if (isPipe(path)) return whyNotWritable(path);
            return whyNotOpened(path);
        case AtomicFileTarget::Way::Replace:
            if (auto problem = whyNotOpened(path)) return problem;
            if (auto problem = whyNotRenamedOver(path, target.path())) return problem;
            return whyNoFileBeside(target.path());
    }
    return std::nullopt;
}

std::optional<std::string> AtomicFile::whyNoFolder(const std::string& path) {
    const fs::path folder = folderOf(path);
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        if (errno == ENOENT) return "the folder " + shown(folder) + " does not exist";
        return "the folder " + shown(folder) + " cannot be looked up: " + reason(errno);
    }
    if (PathKind::of(status.st_mode) != PathKind::Directory)
        return shown(folder) + " " + PathKind::NOT_A_DIRECTORY;
    return std::nullopt;
}

std::optional<std::string> AtomicFile::whyNotWritable(const std::string& path) {
    // As the write's own opening would find it: with the rights the process acts with.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return std::nullopt;
    return shown(path) + " cannot be written: " + reason(errno);
}

std::optional<std::string> AtomicFile::whyNotOpened(const std::string& path) {
    // Opened as the write opens it, and closed at once, which changes nothing: the opening
    // answers what no look at the file tells, such as a program that is running from it ("text
    // file busy") or a device with nothing behind it (/dev/tty without a terminal). A file that
    // is not there yet is made by the write.
    const int fd = ::open(path.c_str(), OPEN_FOR_WRITING);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    if (errno == ENOENT) return std::nullopt;
    return shown(path) + " cannot be written: " + reason(errno);
}

std::optional<std::string> AtomicFile::whyNotRenamedOver(const std::string& path,
                                                         const std::string& final) {
    // What only the rename asks: in a folder with the sticky bit (/tmp), a file may be replaced
    // only by its owner, the folder's owner, or a process that may act as any owner.
    struct stat file {};
    struct stat folder {};
    if (::lstat(final.c_str(), &file) != 0 || ::stat(folderOf(final).c_str(), &folder) != 0)
        return std::nullopt;
    const uid_t self = ::geteuid();
    if ((folder.st_mode & S_ISVTX) == 0 || file.st_uid == self || folder.st_uid == self ||
        overridesOwnership())
        return std::nullopt;
    return shown(path) + " cannot be written: " + reason(EPERM);
}

std::optional<std::string> AtomicFile::whyNoFileBeside(const std::string& path) {
    const AtomicFileTemporary probe(path);
    const int fd = ::open(probe.path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create a file in " + shown(folderOf(path)) + ": " + reason(errno);
    ::close(fd);
    ::unlink(probe.path().c_str());
    return std::nullopt;
}

void AtomicFile::writeTemporary(const std::string& path, const std::string& final,
                                const std::string& temp, std::string_view contents, Access access,
                                std::optional<mode_t> keptMode) {
    // A new file's mode: the umask still applies. A kept one is set exactly, as it was.
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
    OpenedFile file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (file.fd() < 0) {
        throw AtomicFileError(
            path, "cannot create a file in " + shown(folderOf(final)) + ": " + reason(errno));
    }
    int error = keptMode && ::fchmod(file.fd(), *keptMode) != 0 ? errno : 0;
    if (!error) error = writeAll(file.fd(), contents);
    if (!error && ::fsync(file.fd()) != 0) error = errno;
    if (const int closeError = file.close(); !error) error = closeError;
    if (error) {
        ::unlink(temp.c_str());
        throw AtomicFileError(path, reason(error));
    }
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
