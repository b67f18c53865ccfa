#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A file the program reads its data from (a picture, a sound, a font, the asset manifest),
// opened so that whatever stands at the path cannot hold the program up. It is opened without
// waiting (an ordinary open of a pipe nobody writes to waits for ever) and kept only when what
// was opened is a regular file; a link to one is followed. The check is made on the opened
// descriptor, so nothing can be put in the file's place between the check and the reads.
class DataFile {
public:
    static constexpr const char* NO_SUCH_FILE = "no such file";
    static constexpr const char* IS_DIRECTORY = "is a directory";
    static constexpr const char* NOT_REGULAR = "is not a regular file (a device or a pipe)";
    static constexpr const char* EMPTY = "the file is empty";

    explicit DataFile(const std::string& path);
    ~DataFile();
    DataFile(DataFile&& other) noexcept;
    DataFile& operator=(DataFile&& other) noexcept;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Whether a regular file is open.
    bool isOpen() const { return _descriptor >= 0; }
    // Why the file could not be opened or read, in words: NO_SUCH_FILE, IS_DIRECTORY,
    // NOT_REGULAR, the system's reason ("too many levels of symbolic links", "permission
    // denied"), or what readRest found. Empty while all went well.
    const std::string& problem() const { return _problem; }
    // The size and the modification time (nanoseconds since the epoch) when it was opened.
    std::int64_t size() const { return _size; }
    std::int64_t modified() const { return _modified; }

    // Copies up to `count` bytes from the current offset; fewer only at the end of the file or
    // on a read error.
    std::size_t read(void* destination, std::size_t count);
    // Moves to an absolute offset; false when it cannot.
    bool seek(std::int64_t offset);
    std::int64_t tell() const;

    // Everything from the current offset to the end of the file, read in one buffer of the
    // file's size. Nothing, with the problem set, when more than `maxBytes` would be read (the
    // file may grow while it is read: the bound holds all the same), when the memory for them
    // cannot be had, or on a read error.
    std::optional<std::vector<std::uint8_t>> readRest(std::size_t maxBytes);

    // The whole file at `path` (readRest from a fresh open); nothing, with the reason in
    // `problem`, when it cannot be opened or read.
    static std::optional<std::vector<std::uint8_t>> readWhole(const std::string& path,
                                                              std::size_t maxBytes,
                                                              std::string& problem);

    // A count of bytes in words: "256 MiB", "1500 bytes".
    static std::string sizeInWords(std::uint64_t bytes);

private:
    void close();

    int _descriptor = -1;
    std::int64_t _size = 0;
    std::int64_t _modified = 0;
    std::string _problem;
};

}  // namespace platform
