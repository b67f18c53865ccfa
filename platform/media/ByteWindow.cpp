/*
 * Serves reads from a cached run of up to 64 KiB beginning at the offset of the last miss; forward
 * reads keep hitting until they pass the window's end.
 */
#include "platform/media/ByteWindow.h"

#include <algorithm>
#include <cstring>

namespace platform {

bool ByteWindow::read(std::int64_t offset, void* destination, std::size_t count) {
    // A piece larger than a window (a long tag text) goes straight to the destination.
    if (count > WINDOW_BYTES) return _source.seek(offset) && _source.readExact(destination, count);
    if (!holds(offset, count)) fillFrom(offset);
    // Still missing after a refill means the source ends before offset + count.
    if (!holds(offset, count)) return false;
    std::memcpy(destination, _bytes.data() + (offset - _start), count);
    return true;
}

bool ByteWindow::holds(std::int64_t offset, std::size_t count) const {
    // offset - _start is known non-negative here, so the unsigned sum cannot wrap from a negative.
    return offset >= _start && static_cast<std::uint64_t>(offset - _start) + count <= _bytes.size();
}

void ByteWindow::fillFrom(std::int64_t offset) {
    _start = offset;
    _bytes.clear();
    if (offset < 0 || !_source.seek(offset)) return;
    _bytes.resize(
        static_cast<std::size_t>(std::min<std::int64_t>(WINDOW_BYTES, _source.size() - offset)));
    _bytes.resize(_source.read(_bytes.data(), _bytes.size()));
}

}  // namespace platform
