#include "platform/runtime/AtomicFileTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/runtime/PathKind.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// As many links as the system itself follows in one path before it gives up on a loop.
constexpr int MAX_LINKS = 40;

bool isNumber(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
}

// This process's descriptor folder as the system names it: /proc/<pid>/fd, reached as
// /proc/self/fd or /dev/fd, or a thread's view of it, /proc/<pid>/task/<tid>/fd.
bool isOwnDescriptorFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(folder.empty() ? fs::path(".") : folder, ec);
    if (ec || real.filename() != "fd") return false;
    const fs::path own = fs::path("/proc") / std::to_string(::getpid());
    const fs::path holder = real.parent_path();
    return holder == own ||
           (holder.parent_path() == own / "task" && isNumber(holder.filename().string()));
}

// The descriptor a path names when it lies in this process's descriptor folder: its number,
// or -1 for a name too large to be one.
std::optional<int> ownDescriptorAt(const fs::path& path) {
    const std::string name = path.filename().string();
    if (!isNumber(name) || !isOwnDescriptorFolder(path.parent_path())) return std::nullopt;
    int descriptor = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), descriptor);
    return error == std::errc() && end == name.data() + name.size() ? descriptor : -1;
}

// Where the links a path leads through end.
struct Chain {
    std::string final;              // where the steps stopped
    int error = 0;                  // the system's error number when a step failed (ELOOP)
    std::optional<int> descriptor;  // set when the chain reached one of our descriptors
};

Chain followChain(const std::string& path) {
    Chain chain;
    fs::path current = path;
    for (int links = 0;; ++links) {
        chain.final = current.string();
        // Checked before the link is read: the link's text would name a path the file may no
        // longer have (or none, for a pipe), and reopening it would start at its beginning.
        chain.descriptor = ownDescriptorAt(current);
        if (chain.descriptor) return chain;
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            chain.error = errno == ENOENT ? 0 : errno;
            return chain;
        }
        if (PathKind::of(status.st_mode) != PathKind::SymbolicLink) return chain;
        if (links == MAX_LINKS) {
            chain.error = ELOOP;
            return chain;
        }
        std::error_code ec;
        const fs::path target = fs::read_symlink(current, ec);
        if (ec) {
            chain.error = ec.value();
            return chain;
        }
        // Not normalised: ".." in a relative target is taken from the link's real folder.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
}

std::string lookupFailure(int error) {
    return "cannot be looked up: " + PathKind::systemReason(error);
}

}  // namespace

AtomicFileTarget::AtomicFileTarget(Way way, std::string path, std::string whyRefused,
                                   int descriptor)
    : _way(way),
      _path(std::move(path)),
      _whyRefused(std::move(whyRefused)),
      _descriptor(descriptor) {}

AtomicFileTarget AtomicFileTarget::refused(const std::string& path, std::string why) {
    return {Way::Refuse, path, std::move(why)};
}

AtomicFileTarget AtomicFileTarget::ofDescriptor(const std::string& link, int descriptor) {
    const int flags = descriptor < 0 ? -1 : ::fcntl(descriptor, F_GETFL);
    const std::string named = "names the descriptor " + fs::path(link).filename().string();
    if (flags < 0) return refused(link, named + ", which is not open");
    if ((flags & O_ACCMODE) == O_RDONLY)
        return refused(link, named + ", which is not open for writing");
    return {Way::Descriptor, link, {}, descriptor};
}

AtomicFileTarget AtomicFileTarget::of(const std::string& path) {
    const Chain chain = followChain(path);
    if (chain.descriptor) return ofDescriptor(chain.final, *chain.descriptor);
    if (chain.error) return refused(path, lookupFailure(chain.error));

    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return {Way::Replace, chain.final};
        return refused(path, lookupFailure(errno));
    }
    const PathKind kind = PathKind::of(status.st_mode);
    if (kind == PathKind::Directory || kind == PathKind::Socket)
        return refused(path, kind.whyNoFile());
    if (kind != PathKind::RegularFile) return {Way::WriteInto, chain.final};
    // The system may resolve a link by itself (/proc/<pid>/fd/N of another process) to a file
    // its text does not lead to: a file with no path of its own cannot be replaced whole.
    std::error_code ec;
    if (!fs::equivalent(path, chain.final, ec))
        return refused(path, "leads to a file that no path names (it cannot be replaced whole)");
    return {Way::Replace, chain.final};
}

std::string AtomicFileTarget::followLinks(const std::string& path) {
    const Chain chain = followChain(path);
    return chain.error == 0 ? chain.final : path;
}

}  // namespace platform
