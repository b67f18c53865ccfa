#include "platform/media/FileByteSource.h"

#include <sys/stat.h>

namespace platform {

std::unique_ptr<FileByteSource> FileByteSource::open(const std::string& path) {
    // Only regular files: a directory or a device would open but never read as a sound.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    return std::unique_ptr<FileByteSource>(new FileByteSource(file, info.st_size));
}

FileByteSource::~FileByteSource() { std::fclose(_file); }

std::size_t FileByteSource::read(void* destination, std::size_t count) {
    return std::fread(destination, 1, count, _file);
}

bool FileByteSource::seek(std::int64_t offset) {
    if (offset < 0 || offset > _size) return false;
    return ::fseeko(_file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::int64_t FileByteSource::tell() const { return ::ftello(_file); }

}  // namespace platform
