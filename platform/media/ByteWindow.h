#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/ByteSource.h"

namespace platform {

// Small reads at offsets of a ByteSource, served from a window of its bytes read in one go. A
// walk over many small records (the chunk headers of a WAV file) then costs one read of the
// source per window rather than a seek and a read per record, and a walk that goes forward
// reads each byte of the source at most once.
class ByteWindow {
public:
    static constexpr std::size_t WINDOW_BYTES = 64 * 1024;

    explicit ByteWindow(ByteSource& source) : _source(source) {}

    // Copies the `count` bytes at `offset`; false when the source does not hold them all.
    bool read(std::int64_t offset, void* destination, std::size_t count);

private:
    bool holds(std::int64_t offset, std::size_t count) const;
    void fillFrom(std::int64_t offset);

    ByteSource& _source;
    std::vector<std::uint8_t> _bytes;
    std::int64_t _start = 0;  // the source offset of _bytes[0]
};

}  // namespace platform
