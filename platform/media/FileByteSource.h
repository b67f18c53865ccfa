#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/media/ByteSource.h"

namespace platform {

// Bytes read on demand from a file, so that long music never has to sit in memory whole.
class FileByteSource : public ByteSource {
public:
    // Null when the file cannot be opened.
    static std::unique_ptr<FileByteSource> open(const std::string& path);
    ~FileByteSource() override;

    std::size_t read(void* destination, std::size_t count) override;
    bool seek(std::int64_t offset) override;
    std::int64_t tell() const override;
    std::int64_t size() const override { return _size; }

private:
    FileByteSource(std::FILE* file, std::int64_t size) : _file(file), _size(size) {}

    std::FILE* _file;
    std::int64_t _size;
};

}  // namespace platform
