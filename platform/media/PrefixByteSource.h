#pragma once

#include <cstdint>
#include <memory>

#include "platform/media/ByteSource.h"

namespace platform {

// The first bytes of another source, as if the rest were not there: a decoder given it plays
// only the part of a file that is kept.
class PrefixByteSource : public ByteSource {
public:
    PrefixByteSource(std::unique_ptr<ByteSource> source, std::int64_t length);

    std::size_t read(void* destination, std::size_t count) override;
    bool seek(std::int64_t offset) override;
    std::int64_t tell() const override { return _source->tell(); }
    std::int64_t size() const override { return _length; }

private:
    std::unique_ptr<ByteSource> _source;
    std::int64_t _length;
};

}  // namespace platform
