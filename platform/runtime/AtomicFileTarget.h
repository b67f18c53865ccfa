#pragma once

#include <string>

namespace platform {

// Where a write to a path must land so that it goes where the user pointed: a symbolic link is
// followed to the file it names (chains of links, targets relative to the link's folder, and a
// dangling link to the file it would name), so that file is replaced and the link stays; a pipe
// or a device is written into as it is, never replaced by a plain file; a link into this
// process's own descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) names a file that is
// already open, written through its descriptor; a directory or a socket cannot take the data.
class AtomicFileTarget {
public:
    enum class Way {
        Replace,     // a regular file (or nothing yet): put a new one in place at path()
        WriteInto,   // a pipe or a device: open the path given and write into it
        Descriptor,  // a file this process holds open: write through descriptor()
        Refuse,      // whyRefused() tells why nothing can be written there
    };

    // What the path leads to now. The writer decides again on what it actually opens, since the
    // file may change in between; a regular file found only through a link whose text leads
    // elsewhere (an open file of another process, deleted since) is refused: it can be neither
    // replaced whole nor written in place.
    static AtomicFileTarget of(const std::string& path);

    // The path after every link it leads through; the path itself when it is no link or when
    // the links cannot be followed (a loop). A chain that reaches one of this process's
    // descriptors stops at the descriptor's link: what lies behind is an open file, not a path.
    static std::string followLinks(const std::string& path);

    Way way() const { return _way; }
    // Where a new file is put (the end of the links); the descriptor's link for Descriptor.
    const std::string& path() const { return _path; }
    // The descriptor to write through (Descriptor only).
    int descriptor() const { return _descriptor; }
    // A phrase about the path given: "is a directory", "is a socket" (PathKind), "cannot be
    // looked up: <system reason>".
    const std::string& whyRefused() const { return _whyRefused; }

private:
    AtomicFileTarget(Way way, std::string path, std::string whyRefused = {}, int descriptor = -1);

    static AtomicFileTarget refused(const std::string& path, std::string why);
    static AtomicFileTarget ofDescriptor(const std::string& link, int descriptor);

    Way _way;
    std::string _path;
    std::string _whyRefused;
    int _descriptor;
};

}  // namespace platform
