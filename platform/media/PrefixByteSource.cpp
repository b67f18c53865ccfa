/*
 * Limits reads and seeks on a wrapped source to its first `_length` bytes, which it reports as its
 * size.
 */
#include "platform/media/PrefixByteSource.h"

#include <algorithm>

namespace platform {

PrefixByteSource::PrefixByteSource(std::unique_ptr<ByteSource> source, std::int64_t length)
    : _source(std::move(source)), _length(std::clamp<std::int64_t>(length, 0, _source->size())) {}

std::size_t PrefixByteSource::read(void* destination, std::size_t count) {
    // Zero once the position reaches or passes the limit, so reads there ask the source for zero
    // bytes.
    const std::int64_t left = std::max<std::int64_t>(_length - _source->tell(), 0);
    return _source->read(destination,
                         static_cast<std::size_t>(std::min<std::int64_t>(count, left)));
}

bool PrefixByteSource::seek(std::int64_t offset) {
    return offset >= 0 && offset <= _length && _source->seek(offset);
}

}  // namespace platform
