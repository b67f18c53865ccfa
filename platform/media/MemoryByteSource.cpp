/*
 * Reads and seeks over a shared byte vector. Each source keeps its own offset, so several sources
 * over one vector read independently.
 */
#include "platform/media/MemoryByteSource.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::size_t MemoryByteSource::read(void* destination, std::size_t count) {
    // The offset stays within [0, size], so this never goes negative. With 100 bytes at offset 90,
    // reading 20 copies 10.
    std::size_t available = _bytes->size() - static_cast<std::size_t>(_offset);
    std::size_t n = std::min(count, available);
    if (n > 0) std::memcpy(destination, _bytes->data() + _offset, n);
    _offset += static_cast<std::int64_t>(n);
    return n;
}

bool MemoryByteSource::seek(std::int64_t offset) {
    // Seeking to exactly size() is allowed, and the next read then returns 0.
    if (offset < 0 || offset > size()) return false;
    _offset = offset;
    return true;
}

}  // namespace platform
