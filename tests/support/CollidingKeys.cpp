#include "CollidingKeys.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace testsupport {

namespace {

constexpr std::uint64_t MURMUR_MULTIPLIER = 0xc6a4a7935bd1e995ULL;
constexpr std::uint64_t TOP_BIT = std::uint64_t{1} << 63;
constexpr std::size_t CHUNK = 8;

constexpr std::uint64_t shiftMix(std::uint64_t value) { return value ^ (value >> 47); }

// The inverse of an odd number modulo 2^64 (Newton's iteration doubles the bits right each step).
constexpr std::uint64_t inverseOf(std::uint64_t odd) {
    std::uint64_t inverse = odd;
    for (int step = 0; step < 6; ++step) inverse *= 2 - odd * inverse;
    return inverse;
}

constexpr std::uint64_t MULTIPLIER_INVERSE = inverseOf(MURMUR_MULTIPLIER);

// What one chunk adds to the hash's state, and back.
constexpr std::uint64_t mix(std::uint64_t chunk) {
    return shiftMix(chunk * MURMUR_MULTIPLIER) * MURMUR_MULTIPLIER;
}
constexpr std::uint64_t unmix(std::uint64_t mixed) {
    return shiftMix(mixed * MULTIPLIER_INVERSE) * MULTIPLIER_INVERSE;
}

static_assert(unmix(mix(0x0123456789abcdefULL)) == 0x0123456789abcdefULL);

std::uint64_t chunkOf(const std::string& text) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, text.data(), CHUNK);
    return chunk;
}

std::string textOf(std::uint64_t chunk) {
    std::string text(CHUNK, '\0');
    std::memcpy(text.data(), &chunk, CHUNK);
    return text;
}

bool allLetters(const std::string& text) {
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

// Two chunks of letters whose mixes differ only in the top bit, found by a seeded search (a
// few hundred thousand tries: the partner of a chunk of letters is letters once in ~350,000).
const std::pair<std::string, std::string>& twinChunks() {
    static const std::pair<std::string, std::string> twins = [] {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::uint64_t random = 0x9e3779b97f4a7c15ULL;
        for (;;) {
            std::string chunk(CHUNK, 'a');
            for (char& c : chunk) {
                random = random * 6364136223846793005ULL + 1442695040888963407ULL;
                c = letters[(random >> 33) % 52];
            }
            const std::string twin = textOf(unmix(mix(chunkOf(chunk)) ^ TOP_BIT));
            if (allLetters(twin)) return std::make_pair(chunk, twin);
        }
    }();
    return twins;
}

}  // namespace

std::vector<std::string> collidingKeys(std::size_t count) {
    const auto& [plain, twin] = twinChunks();
    std::size_t blocks = 1;
    while (blocks < 62 && (std::size_t{1} << blocks) < count) ++blocks;
    std::vector<std::string> keys;
    keys.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        std::string key;
        for (std::size_t block = 0; block < blocks; ++block) {
            const std::string& chunk = (index >> block) & 1 ? twin : plain;
            key += chunk;
            key += chunk;
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<long long> bucketCollidingIntegers(std::size_t count) {
    std::unordered_map<long long, int> full;
    for (std::size_t i = 0; i < count; ++i) full.emplace(static_cast<long long>(i), 0);
    const auto buckets = static_cast<long long>(full.bucket_count());
    std::vector<long long> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) keys.push_back(static_cast<long long>(i) * buckets);
    return keys;
}

}  // namespace testsupport
