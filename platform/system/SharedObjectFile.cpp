#include "platform/system/SharedObjectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/runtime/AtomicFileTarget.h"

namespace platform {

namespace {

constexpr std::size_t READ_CHUNK = 64 * 1024;

std::string systemReason(int error) { return std::strerror(error); }

// What a link leads to, as a message names it.
std::string kindOfEntry(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something other than a file";
}

std::string tooLarge() {
    return "it is larger than " + std::to_string(SharedObjectFile::MAX_BYTES >> 20) +
           " MiB, more than any save holds";
}

// Why the opened slot file is no saved text to read, or nothing: it is checked as opened, so
// that a file swapped in after the slot was looked at is judged by what is read.
std::optional<std::string> refusalOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return "it cannot be examined: " + systemReason(errno);
    if (!S_ISREG(status.st_mode)) return std::string("it is not a regular file");
    if (status.st_size > SharedObjectFile::MAX_BYTES) return tooLarge();
    return std::nullopt;
}

// Appends what is left of the file to `text`, never past the bound: the file may grow while it
// is read.
std::optional<std::string> readToEnd(int fd, std::string& text) {
    std::vector<char> chunk(READ_CHUNK);
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return "it cannot be read: " + systemReason(errno);
        if (got == 0) return std::nullopt;
        const auto count = static_cast<std::size_t>(got);
        if (text.size() + count > static_cast<std::size_t>(SharedObjectFile::MAX_BYTES))
            return tooLarge();
        text.append(chunk.data(), count);
    }
}

}  // namespace

SharedObjectFile::SharedObjectFile(Kind kind, std::string storedPath, std::string whyUnusable)
    : _kind(kind), _storedPath(std::move(storedPath)), _whyUnusable(std::move(whyUnusable)) {}

SharedObjectFile SharedObjectFile::at(const std::string& slotPath) {
    struct stat status {};
    if (::lstat(slotPath.c_str(), &status) != 0) {
        if (errno == ENOENT) return {Kind::Missing, slotPath};
        return {Kind::Unusable, slotPath, "it cannot be examined: " + systemReason(errno)};
    }
    if (S_ISLNK(status.st_mode)) return throughLink(slotPath);
    if (S_ISREG(status.st_mode)) return {Kind::File, slotPath};
    if (S_ISDIR(status.st_mode)) return {Kind::Unusable, slotPath, "it is a folder, not a file"};
    if (S_ISSOCK(status.st_mode)) return {Kind::Unusable, slotPath, "it is not a regular file"};
    return {Kind::Stream, slotPath};
}

SharedObjectFile SharedObjectFile::throughLink(const std::string& slotPath) {
    const std::string target = AtomicFileTarget::followLinks(slotPath);
    // Links that cannot be followed (a loop, a folder on the way that cannot be searched) are
    // answered with the slot's own path.
    if (target == slotPath) {
        struct stat status {};
        const int error = ::stat(slotPath.c_str(), &status) != 0 ? errno : ELOOP;
        return {Kind::Unusable, slotPath,
                "it is a link that cannot be followed: " + systemReason(error)};
    }
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0) {
        if (errno == ENOENT) return {Kind::Missing, target};
        return {Kind::Unusable, slotPath,
                "it is a link that cannot be followed: " + systemReason(errno)};
    }
    if (S_ISREG(status.st_mode)) return {Kind::File, target};
    return {Kind::Unusable, slotPath,
            "it is a link to " + kindOfEntry(status.st_mode) + ", not to a file"};
}

std::optional<std::string> SharedObjectFile::readText(std::string& text) const {
    // Without waiting: a pipe swapped in for the file must not hold the program.
    const int fd = ::open(_storedPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return "it cannot be opened: " + systemReason(errno);
    std::optional<std::string> why = refusalOf(fd);
    if (!why) why = readToEnd(fd, text);
    ::close(fd);
    if (!why && text.empty()) why = "it is empty";
    return why;
}

}  // namespace platform
