#pragma once

#include <string>

namespace platform {

// Where a write to a path must land so that it goes where the user pointed: a symbolic link is
// followed to the file it names (chains of links, targets relative to the link's folder, and a
// dangling link to the file it would name), so that file is replaced and the link stays; a pipe
// or a device is written into as it is, never replaced by a plain file; a folder or a socket
// cannot take the data.
class AtomicFileTarget {
public:
    enum class Way {
        Replace,    // a file (or nothing yet): put a new one in place at path()
        WriteInto,  // a pipe or a device: open path() and write into it
        Refuse,     // whyRefused() tells why nothing can be written there
    };

    static AtomicFileTarget of(const std::string& path);

    // The path after every link it leads through; the path itself when it is no link or when
    // the links cannot be followed (a loop).
    static std::string followLinks(const std::string& path);

    Way way() const { return _way; }
    const std::string& path() const { return _path; }
    // A phrase about the path given: "is a folder", "cannot be looked up: <system reason>".
    const std::string& whyRefused() const { return _whyRefused; }

private:
    AtomicFileTarget(Way way, std::string path, std::string whyRefused = {});

    Way _way;
    std::string _path;
    std::string _whyRefused;
};

}  // namespace platform
