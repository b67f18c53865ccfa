#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace platform {

// The memory that the sounds decoded whole may hold together, counted in bytes of samples
// allocated. Each sound held decoded is bounded (PcmBuffer::MAX_FRAMES), but many sounds of a few
// kilobytes each may decode to hundreds of megabytes apiece: a sound that would pass the budget
// is played decoded as it plays instead (Sound), so memory stays bounded and the game goes on
// with every sound.
//
// Buffers take their bytes while they are decoded and give them back when they go, which may
// be on the audio thread (the last voice that played a buffer ends there): the count is atomic.
class DecodedSoundBudget {
public:
    // More than three times what the game's own audio takes decoded (its sounds 7 MiB, its two
    // music tracks 69 MiB more were they held whole), and room for one sound of the longest
    // kind held whole (10 minutes, 202 MiB) beside a few others.
    static constexpr std::int64_t DEFAULT_BYTES = std::int64_t{256} << 20;

    // The process's budget.
    static DecodedSoundBudget& instance();

    std::int64_t limit() const { return _limit.load(); }
    // A new limit (tests); what is held already stays held.
    void setLimit(std::int64_t bytes) { _limit.store(bytes); }
    std::int64_t held() const { return _held.load(); }
    // Whether `bytes` more fit within the limit.
    bool fits(std::int64_t bytes) const { return bytes <= limit() - held(); }

    // Takes `bytes` when they fit; false, and nothing taken, when they do not.
    bool take(std::int64_t bytes);
    void give(std::int64_t bytes) { _held.fetch_sub(bytes); }

    // Why a sound that would take `wanted` bytes (-1 when not known) is not held decoded: "the
    // sounds held decoded would pass their budget of 256 MiB (250.3 MiB held, this one takes
    // 12.0 MiB)".
    std::string refusal(std::int64_t wanted) const;

private:
    std::atomic<std::int64_t> _limit{DEFAULT_BYTES};
    std::atomic<std::int64_t> _held{0};
};

}  // namespace platform
