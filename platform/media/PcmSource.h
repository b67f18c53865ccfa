#pragma once

#include <memory>

#include "platform/media/AudioSource.h"
#include "platform/media/PcmBuffer.h"

namespace platform {

// Plays a fully decoded sound; many voices may share one buffer.
class PcmSource : public AudioSource {
public:
    explicit PcmSource(std::shared_ptr<const PcmBuffer> buffer) : _buffer(std::move(buffer)) {}

    int read(float* out, int frames) override;
    bool seek(std::int64_t frame) override;
    std::int64_t frameCount() const override { return _buffer->frameCount(); }

private:
    std::shared_ptr<const PcmBuffer> _buffer;
    std::int64_t _frame = 0;
};

}  // namespace platform
