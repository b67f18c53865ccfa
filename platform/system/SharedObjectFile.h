#pragma once

#include <optional>
#include <string>

namespace platform {

// What stands at a save slot's path, as the slot must treat it. A link is followed only to a
// regular file or to nothing (the file it would name, which the first save makes): a link to
// anything else (a folder, a socket, a pipe, a device, a loop) is the slot's own entry, and
// what it points at is never touched. A pipe or a device standing at the slot itself holds no
// saved text and takes the saves written into it.
class SharedObjectFile {
public:
    // The largest slot file read, and written: far above any real save (a few kilobytes of
    // settings and console history), and small enough to hold whole while it is parsed. A
    // larger file is left unread where it is (an earlier version could write one).
    static constexpr long long MAX_BYTES = 16LL << 20;

    enum class Kind {
        Missing,   // nothing there yet: the first save makes a file at storedPath()
        File,      // a regular file at storedPath()
        Stream,    // a pipe or a device at the slot itself: never read, saves are written into it
        Unusable,  // anything else; whyUnusable() says what it is
    };

    static SharedObjectFile at(const std::string& slotPath);

    Kind kind() const { return _kind; }
    // Where the slot's data is kept, read, set aside and deleted: the file a link leads to (or
    // would name), else the slot's own path (a link that is not followed included).
    const std::string& storedPath() const { return _storedPath; }
    // A phrase for a message, what stands there worded by PathKind: "it is a directory", "it is
    // a link to a pipe, not to a file"... Empty unless the kind is Unusable.
    const std::string& whyUnusable() const { return _whyUnusable; }

    // Reads a File whole into `text`. Answers why it cannot be used as saved text ("it is
    // empty", "it cannot be opened: <system reason>", "it cannot be read: <system reason>", what
    // stands there instead of a file), or nothing when it can. Throws what says nothing against
    // the file: ReadingBudgetError ("it is larger than 16 MiB") for a file over the bound,
    // refused on its size before anything is read, and std::bad_alloc when there is not enough
    // memory for its bytes.
    std::optional<std::string> readText(std::string& text) const;

private:
    SharedObjectFile(Kind kind, std::string storedPath, std::string whyUnusable = {});

    static SharedObjectFile throughLink(const std::string& slotPath);

    Kind _kind;
    std::string _storedPath;
    std::string _whyUnusable;
};

}  // namespace platform
