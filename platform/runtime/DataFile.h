#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/PathKind.h"

namespace platform {

// A file the program reads its data from (a picture, a sound, a font, the asset manifest),
// opened so that whatever stands at the path cannot hold the program up. It is opened without
// waiting (an ordinary open of a pipe nobody writes to waits for ever) and kept only when what
// was opened is a regular file; a link to one is followed. The check is made on the opened
// descriptor, so nothing can be put in the file's place between the check and the reads.
class DataFile {
public:
    static constexpr const char* NO_SUCH_FILE = PathKind::NO_SUCH_FILE;
    static constexpr const char* IS_DIRECTORY = PathKind::IS_DIRECTORY;
    static constexpr const char* NOT_REGULAR = PathKind::NOT_REGULAR;
    static constexpr const char* EMPTY = "the file is empty";

    // What kept the file from being read, for a caller that words it in its own way.
    enum class Failure {
        None,
        CannotOpen,   // nothing there (NO_SUCH_FILE), or the system refused the open
        NotAFile,     // a directory, a socket, a pipe or a device; kind() tells which
        TooLarge,     // more bytes than the bound that readRest was given
        CannotRead,   // a read failed
        OutOfMemory,  // the memory for the bytes could not be had (nothing against the file)
    };

    // Which file was opened, whatever path named it: the paths of one file ("a/b.png",
    // "a/./b.png", a link to it) give the same identity.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;

        bool operator==(const Identity&) const = default;
    };

    explicit DataFile(const std::string& path);
    ~DataFile();
    DataFile(DataFile&& other) noexcept;
    DataFile& operator=(DataFile&& other) noexcept;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Whether a regular file is open.
    bool isOpen() const { return _descriptor >= 0; }
    // Why the file could not be opened or read, in words: NO_SUCH_FILE, what stands at the
    // path (PathKind::whyNoFile: "is a directory", "is a socket", NOT_REGULAR), the system's
    // reason (PathKind::systemReason: "too many levels of symbolic links", "permission
    // denied"), or what readRest found. Empty while all went well.
    const std::string& problem() const { return _problem; }
    Failure failure() const { return _failure; }
    // What stood at the path: RegularFile once opened, what was found instead for NotAFile,
    // Missing when nothing was there or it could not be told.
    PathKind kind() const { return _kind; }
    // The size and the modification time (nanoseconds since the epoch) when it was opened.
    std::int64_t size() const { return _size; }
    std::int64_t modified() const { return _modified; }
    Identity identity() const { return _identity; }

    // Copies up to `count` bytes from the current offset; fewer only at the end of the file or
    // on a read error.
    std::size_t read(void* destination, std::size_t count);
    // Moves to an absolute offset; false when it cannot.
    bool seek(std::int64_t offset);
    std::int64_t tell() const;

    // Everything from the current offset to the end of the file, read into one buffer of the
    // size the file had when it was opened (and one byte more, which shows whether it grew). A
    // file that has grown since is read on in pieces of at most GROWTH_STEP bytes, joined into
    // one buffer of the size read once the end is reached: no buffer grows by doubling, and none
    // is larger than the bytes read or GROWTH_STEP. Nothing, with the problem set, when more
    // than `maxBytes` would be read (checked on the size first, then counted while the growth
    // is read: never more than one byte past the bound is read), when the memory for them
    // cannot be had, or on a read error.
    std::optional<std::vector<std::uint8_t>> readRest(std::size_t maxBytes);

    // The largest step in which the bytes a file gained after it was opened are read.
    static constexpr std::size_t GROWTH_STEP = 1 << 20;

    // The whole file at `path` (readRest from a fresh open); nothing, with the reason in
    // `problem`, when it cannot be opened or read.
    static std::optional<std::vector<std::uint8_t>> readWhole(const std::string& path,
                                                              std::size_t maxBytes,
                                                              std::string& problem);

    // A count of bytes in words: "256 MiB", "1500 bytes".
    static std::string sizeInWords(std::uint64_t bytes);

private:
    void close();
    void fail(Failure failure, std::string problem);
    // Reads on past the size the file had when it was opened, into `bytes`; false when it fails.
    bool readGrowth(std::vector<std::uint8_t>& bytes, std::size_t maxBytes);

    int _descriptor = -1;
    std::int64_t _size = 0;
    std::int64_t _modified = 0;
    Identity _identity;
    std::string _problem;
    Failure _failure = Failure::None;
    PathKind _kind = PathKind::Missing;
};

}  // namespace platform
