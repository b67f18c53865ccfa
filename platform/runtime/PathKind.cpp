/*
 * Classifies a path, from its stat mode or from a failed open's error, and turns the kind into the
 * shared words of messages. whyNotOpened combines ofFailedOpen's socket check with strerror's text
 * through systemReason.
 */
#include "platform/runtime/PathKind.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace platform {

PathKind PathKind::of(mode_t mode) {
    if (S_ISREG(mode)) return RegularFile;
    if (S_ISDIR(mode)) return Directory;
    if (S_ISFIFO(mode)) return Pipe;
    if (S_ISSOCK(mode)) return Socket;
    // A link shows here only when the mode comes from lstat, since stat follows it to its target.
    if (S_ISLNK(mode)) return SymbolicLink;
    // Character and block devices; the system knows no other kinds.
    return Device;
}

const char* PathKind::noun() const {
    switch (_value) {
        case Missing: return "nothing";
        case RegularFile: return "a regular file";
        case Directory: return "a directory";
        case Pipe: return "a pipe";
        case Device: return "a device";
        case Socket: return "a socket";
        case SymbolicLink: return "a symbolic link";
    }
    // Reached only by a value outside the enumeration.
    return "nothing";
}

std::string PathKind::whyNoFile() const {
    switch (_value) {
        case Missing: return NO_SUCH_FILE;
        case RegularFile: return "";
        case Directory: return IS_DIRECTORY;
        // Refused by a reader for one reason: either may never end, or wait for a writer.
        case Pipe:
        case Device: return NOT_REGULAR;
        case Socket: return IS_SOCKET;
        case SymbolicLink: return IS_LINK;
    }
    return "";
}

PathKind PathKind::ofFailedOpen(const std::string& path, int error) {
    struct stat status {};
    // Only ENXIO leads to a stat: opening a socket fails that way, and finding a socket there
    // confirms it. Any other error, or a failed stat, gives Missing.
    if (error != ENXIO || ::stat(path.c_str(), &status) != 0) return Missing;
    return of(status.st_mode) == Socket ? Socket : Missing;
}

std::string PathKind::whyNotOpened(const std::string& path, int error) {
    if (ofFailedOpen(path, error) == Socket) return IS_SOCKET;
    // ENOENT gets the shared words rather than strerror's own text, so it reads like a Missing
    // kind's message.
    return error == ENOENT ? NO_SUCH_FILE : systemReason(error);
}

std::string PathKind::systemReason(int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(reason[0]));
    return reason;
}

}  // namespace platform
