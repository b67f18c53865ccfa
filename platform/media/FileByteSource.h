#pragma once

#include <memory>
#include <string>

#include "platform/media/ByteSource.h"
#include "platform/runtime/DataFile.h"

namespace platform {

// Bytes read on demand from a file, so that long music never has to sit in memory whole.
class FileByteSource : public ByteSource {
public:
    // Null when the file cannot be opened or is no regular file (DataFile: a directory or a
    // device would never read as a sound, and a pipe would hold the program up).
    static std::unique_ptr<FileByteSource> open(const std::string& path);

    std::size_t read(void* destination, std::size_t count) override;
    bool seek(std::int64_t offset) override;
    std::int64_t tell() const override;
    std::int64_t size() const override { return _file.size(); }
    // The size, modification time, device and inode the file had when it was opened.
    Stamp stamp() const override {
        const DataFile::Identity file = _file.identity();
        return {_file.size(), _file.modified(), file.device, file.inode};
    }

private:
    explicit FileByteSource(DataFile file) : _file(std::move(file)) {}

    DataFile _file;
};

}  // namespace platform
