#include "platform/runtime/AtomicFileTarget.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

// As many links as the system itself follows in one path before it gives up on a loop.
constexpr int MAX_LINKS = 40;

// Follows the links the path leads through into `final`. Answers 0, or the system's error
// number when a step fails (ELOOP for a loop); `final` is then where the steps stopped.
int followChain(const std::string& path, std::string& final) {
    fs::path current = path;
    for (int links = 0;; ++links) {
        final = current.string();
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(status.st_mode)) return 0;
        if (links == MAX_LINKS) return ELOOP;
        std::error_code ec;
        const fs::path target = fs::read_symlink(current, ec);
        if (ec) return ec.value();
        // Not normalised: ".." in a relative target is taken from the link's real folder.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
}

bool isSameFile(const struct stat& a, const std::string& path) {
    struct stat b {};
    return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string lookupFailure(int error) {
    return std::string("cannot be looked up: ") + std::strerror(error);
}

}  // namespace

AtomicFileTarget::AtomicFileTarget(Way way, std::string path, std::string whyRefused)
    : _way(way), _path(std::move(path)), _whyRefused(std::move(whyRefused)) {}

AtomicFileTarget AtomicFileTarget::of(const std::string& path) {
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return {Way::Refuse, path, lookupFailure(errno)};
    if (exists && S_ISDIR(status.st_mode)) return {Way::Refuse, path, "is a folder"};
    if (exists && S_ISSOCK(status.st_mode)) return {Way::Refuse, path, "is a socket"};
    if (exists && !S_ISREG(status.st_mode)) return {Way::WriteInto, path};

    std::string final;
    if (const int error = followChain(path, final))
        return {Way::Refuse, path, lookupFailure(error)};
    // A link the system resolves by itself (/dev/stdout through /proc) may name no path that
    // leads back to the file: then the file is written where it is.
    if (exists && !isSameFile(status, final)) return {Way::WriteInto, path};
    return {Way::Replace, final};
}

std::string AtomicFileTarget::followLinks(const std::string& path) {
    std::string final;
    return followChain(path, final) == 0 ? final : path;
}

}  // namespace platform
