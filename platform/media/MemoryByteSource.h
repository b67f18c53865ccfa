#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/ByteSource.h"

namespace platform {

// Bytes held in memory and shared: several streams may read one compressed block at once.
class MemoryByteSource : public ByteSource {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    explicit MemoryByteSource(Bytes bytes) : _bytes(std::move(bytes)) {}

    std::size_t read(void* destination, std::size_t count) override;
    bool seek(std::int64_t offset) override;
    std::int64_t tell() const override { return _offset; }
    std::int64_t size() const override { return static_cast<std::int64_t>(_bytes->size()); }

private:
    Bytes _bytes;
    std::int64_t _offset = 0;
};

}  // namespace platform
