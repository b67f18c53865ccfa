#include "platform/media/PcmBuffer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/media/DecodedSoundBudget.h"
#include "platform/media/ResampledStream.h"

namespace platform {

namespace {

constexpr std::int64_t BYTES_PER_FRAME = 2 * sizeof(float);

// Where a refusal is told: in words and by kind, each when asked for.
struct Outcome {
    std::string* problem;
    PcmBuffer::Refusal* refusal;

    bool refuse(PcmBuffer::Refusal kind, std::string why) const {
        if (problem) *problem = std::move(why);
        if (refusal) *refusal = kind;
        return false;
    }
};

std::string tooLong(std::int64_t maxFrames) {
    return "the sound is too long to decode whole (longer than " +
           std::to_string(maxFrames / ResampledStream::OUTPUT_RATE) + " seconds)";
}

std::int64_t bytesOf(const std::vector<float>& samples) {
    return static_cast<std::int64_t>(samples.capacity() * sizeof(float));
}

// Samples on their way into a buffer, with the bytes of their memory taken from the budget so
// far. They are given back when it goes unless a buffer has taken them over, so a refusal, or
// memory that runs out on the way, keeps none.
struct Growing {
    std::vector<float> samples;
    std::int64_t taken = 0;

    Growing() = default;
    Growing(const Growing&) = delete;
    Growing& operator=(const Growing&) = delete;
    ~Growing() { DecodedSoundBudget::instance().give(taken); }

    std::int64_t capacityFrames() const {
        return static_cast<std::int64_t>(samples.capacity() / 2);
    }

    // Makes room for `frames` frames in all, taking the memory from the budget; false when the
    // budget cannot give it.
    bool reserve(std::int64_t frames) {
        const std::int64_t more = (frames - capacityFrames()) * BYTES_PER_FRAME;
        if (more <= 0) return true;
        if (!DecodedSoundBudget::instance().take(more)) return false;
        taken += more;
        samples.reserve(static_cast<std::size_t>(frames) * 2);
        return true;
    }
};

// The frames to make room for when `needed` do not fit. Up to the length the header claims,
// the sound is taken at its word (so a sound of honest header ends with no room to spare); a
// header may claim more than the data holds, so the room only doubles on the way to it. Past
// the claim, or without one, it grows by half again each time.
std::int64_t roomFor(std::int64_t needed, std::int64_t capacity, std::int64_t claimed,
                     std::int64_t maxFrames) {
    std::int64_t room = needed <= claimed ? std::min(std::max(needed, 2 * capacity), claimed)
                                          : std::max(needed, capacity + capacity / 2);
    return std::min(room, maxFrames);
}

// Decodes the stream into `growing`; false when it is refused.
bool decodeWithin(ResampledStream& stream, Growing& growing, const Outcome& outcome,
                  std::int64_t maxFrames) {
    using Refusal = PcmBuffer::Refusal;
    auto& budget = DecodedSoundBudget::instance();
    const std::int64_t claimed = stream.frameCount();
    // Refused before any decoding when the header tells; a header that claims less than the
    // data holds is caught on the way.
    if (claimed > maxFrames) return outcome.refuse(Refusal::TooLong, tooLong(maxFrames));
    if (claimed > 0 && !budget.fits(claimed * BYTES_PER_FRAME))
        return outcome.refuse(Refusal::OverBudget, budget.refusal(claimed * BYTES_PER_FRAME));

    constexpr int CHUNK = 4096;
    // The first room is the header's length, but only up to a bound: a damaged header may
    // claim far more than the data holds.
    constexpr std::int64_t MAX_FIRST_FRAMES = 1 << 22;
    if (!growing.reserve(claimed >= 0 ? std::min(claimed, MAX_FIRST_FRAMES) : CHUNK))
        return outcome.refuse(Refusal::OverBudget, budget.refusal(-1));

    float chunk[CHUNK * 2];
    while (int got = stream.read(chunk, CHUNK)) {
        const std::int64_t needed = static_cast<std::int64_t>(growing.samples.size() / 2) + got;
        if (needed > maxFrames) return outcome.refuse(Refusal::TooLong, tooLong(maxFrames));
        const std::int64_t room = roomFor(needed, growing.capacityFrames(), claimed, maxFrames);
        if (!growing.reserve(room)) return outcome.refuse(Refusal::OverBudget, budget.refusal(-1));
        growing.samples.insert(growing.samples.end(), chunk, chunk + 2 * got);
    }
    return true;
}

}  // namespace

PcmBuffer::PcmBuffer(std::vector<float> samples)
    : _samples(std::move(samples)), _budgeted(bytesOf(_samples)) {
    // Made from samples already in memory: counted, never refused.
    DecodedSoundBudget::instance().give(-_budgeted);
}

PcmBuffer::~PcmBuffer() { DecodedSoundBudget::instance().give(_budgeted); }

std::shared_ptr<const PcmBuffer> PcmBuffer::decode(std::unique_ptr<AudioDecoder> decoder,
                                                   std::string* problem, std::int64_t maxFrames,
                                                   Refusal* refusal) {
    const Outcome outcome{problem, refusal};
    if (refusal) *refusal = Refusal::None;
    if (!decoder) {
        outcome.refuse(Refusal::Undecodable, AudioDecoder::NOT_AUDIO);
        return nullptr;
    }
    // What the limits leave may still be more than the machine has to give.
    try {
        ResampledStream stream(std::move(decoder));
        Growing growing;
        if (!decodeWithin(stream, growing, outcome, maxFrames)) return nullptr;
        // The buffer gives the bytes back when it goes.
        return std::shared_ptr<const PcmBuffer>(
            new PcmBuffer(Budgeted{}, std::move(growing.samples), std::exchange(growing.taken, 0)));
    } catch (const std::bad_alloc&) {
        outcome.refuse(Refusal::OutOfMemory, OUT_OF_MEMORY);
        return nullptr;
    }
}

}  // namespace platform
