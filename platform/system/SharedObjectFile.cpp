#include "platform/system/SharedObjectFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/runtime/AtomicFileTarget.h"
#include "platform/runtime/DataFile.h"

namespace platform {

namespace {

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
    // Judged as opened, so a pipe or a folder swapped in for the file since the slot was looked
    // at is refused without waiting, and read within the bound even if the file grows meanwhile.
    DataFile file(_storedPath);
    const std::optional<std::vector<std::uint8_t>> bytes = file.readRest(MAX_BYTES);
    if (!bytes) {
        const std::string& problem = file.problem();
        if (problem.rfind("is larger than", 0) == 0) return tooLarge();
        if (problem.rfind("is ", 0) == 0) return "it " + problem;
        return "it cannot be read: " + problem;
    }
    if (bytes->empty()) return std::string("it is empty");
    text.assign(bytes->begin(), bytes->end());
    return std::nullopt;
}

}  // namespace platform
