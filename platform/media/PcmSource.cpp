/*
 * Copies stereo frames from a shared decoded buffer at this source's own position, which read
 * advances and seek sets.
 */
#include "platform/media/PcmSource.h"

#include <algorithm>
#include <cstring>

namespace platform {

int PcmSource::read(float* out, int frames) {
    // At or past the end this clamps to zero, so read returns 0.
    std::int64_t count = std::clamp<std::int64_t>(frameCount() - _frame, 0, frames);
    if (count > 0)
        std::memcpy(out, _buffer->frames() + 2 * _frame,
                    static_cast<std::size_t>(count) * 2 * sizeof(float));
    _frame += count;
    return static_cast<int>(count);
}

bool PcmSource::seek(std::int64_t frame) {
    if (frame < 0 || frame > frameCount()) return false;
    _frame = frame;
    return true;
}

}  // namespace platform
