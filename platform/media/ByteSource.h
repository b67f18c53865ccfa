#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// A seekable run of bytes that a decoder reads: a file on disk or a block in memory.
// Decoders read through this so that one parser serves both loading paths.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Copies up to `count` bytes from the current offset; returns how many were copied.
    virtual std::size_t read(void* destination, std::size_t count) = 0;
    // Moves to an absolute offset; false (offset unchanged) when it lies outside the source.
    virtual bool seek(std::int64_t offset) = 0;
    virtual std::int64_t tell() const = 0;
    virtual std::int64_t size() const = 0;

    // What tells these bytes from others put in their place since: a file replaced is another
    // file (device and inode), one rewritten has another size or modification time. Bytes in
    // memory never change.
    struct Stamp {
        std::int64_t size = 0;
        std::int64_t modified = 0;  // nanoseconds since the epoch; 0 for bytes in memory
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    virtual Stamp stamp() const { return {size(), 0}; }

    // Reads exactly `count` bytes or reports failure.
    bool readExact(void* destination, std::size_t count) {
        return read(destination, count) == count;
    }
};

}  // namespace platform
