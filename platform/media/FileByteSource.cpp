/*
 * Adapts a DataFile to ByteSource, forwarding reads and positions to it.
 */
#include "platform/media/FileByteSource.h"

namespace platform {

std::unique_ptr<FileByteSource> FileByteSource::open(const std::string& path) {
    DataFile file(path);
    // A path that cannot be opened gives null.
    if (!file.isOpen()) return nullptr;
    return std::unique_ptr<FileByteSource>(new FileByteSource(std::move(file)));
}

std::size_t FileByteSource::read(void* destination, std::size_t count) {
    return _file.read(destination, count);
}

bool FileByteSource::seek(std::int64_t offset) {
    // Offsets outside 0..size are refused before the file moves; offset equal to size, the end, is
    // allowed.
    if (offset < 0 || offset > size()) return false;
    return _file.seek(offset);
}

std::int64_t FileByteSource::tell() const { return _file.tell(); }

}  // namespace platform
