#include "platform/system/SharedObjectFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <utility>
#include <vector>

#include "platform/runtime/AtomicFileTarget.h"
#include "platform/runtime/DataFile.h"
#include "platform/runtime/PathKind.h"
#include "platform/runtime/TextUnserializer.h"

namespace platform {

namespace {

std::string systemReason(int error) { return PathKind::systemReason(error); }

std::string tooLarge() {
    return "it is larger than " + std::to_string(SharedObjectFile::MAX_BYTES >> 20) + " MiB";
}

}  // namespace

SharedObjectFile::SharedObjectFile(Kind kind, std::string storedPath, std::string whyUnusable)
    : _kind(kind), _storedPath(std::move(storedPath)), _whyUnusable(std::move(whyUnusable)) {}

SharedObjectFile SharedObjectFile::at(const std::string& slotPath) {
    struct stat status {};
    if (::lstat(slotPath.c_str(), &status) != 0) {
        if (errno == ENOENT) return {Kind::Missing, slotPath};
        return {Kind::Unusable, slotPath, "it cannot be looked up: " + systemReason(errno)};
    }
    const PathKind kind = PathKind::of(status.st_mode);
    switch (kind) {
        case PathKind::SymbolicLink: return throughLink(slotPath);
        case PathKind::RegularFile: return {Kind::File, slotPath};
        case PathKind::Pipe:
        case PathKind::Device: return {Kind::Stream, slotPath};
        default: return {Kind::Unusable, slotPath, "it " + kind.whyNoFile()};
    }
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
    const PathKind kind = PathKind::of(status.st_mode);
    if (kind == PathKind::RegularFile) return {Kind::File, target};
    return {Kind::Unusable, slotPath,
            std::string("it is a link to ") + kind.noun() + ", not to a file"};
}

std::optional<std::string> SharedObjectFile::readText(std::string& text) const {
    // Judged as opened, so a pipe or a folder swapped in for the file since the slot was looked
    // at is refused without waiting, and read within the bound even if the file grows meanwhile.
    DataFile file(_storedPath);
    const std::optional<std::vector<std::uint8_t>> bytes = file.readRest(MAX_BYTES);
    if (!bytes) {
        switch (file.failure()) {
            // Past the bound of what is read, which an earlier version's saves were not held to:
            // this says nothing against the file either.
            case DataFile::Failure::TooLarge: throw ReadingBudgetError(tooLarge());
            case DataFile::Failure::NotAFile: return "it " + file.problem();
            case DataFile::Failure::CannotOpen: return "it cannot be opened: " + file.problem();
            // Lack of memory says nothing against the file: the caller keeps it where it is.
            case DataFile::Failure::OutOfMemory: throw std::bad_alloc();
            default: return "it cannot be read: " + file.problem();
        }
    }
    if (bytes->empty()) return std::string("it is empty");
    text.assign(bytes->begin(), bytes->end());
    return std::nullopt;
}

}  // namespace platform
