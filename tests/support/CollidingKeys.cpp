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

std::string textOf(std::uint64_t chunk) {
    std::string text(CHUNK, '\0');
    std::memcpy(text.data(), &chunk, CHUNK);
    return text;
}

// Two chunks whose mixes differ only in the top bit, found by a search over chunks that are
// UTF-8 text on their own (so that any row of them is too): "bJzH\u02CF\u0423" and "bJ7bfux2",
// read as the hash reads them (little-endian). The partner of a chunk is the chunk plus one of
// two constants whose bytes no two ASCII letters are apart, so no pair of plain letters exists.
constexpr std::uint64_t PLAIN_CHUNK = 0xa3d08fcb487a4a62ULL;
constexpr std::uint64_t TWIN_CHUNK = 0x3278756662374a62ULL;

static_assert(mix(TWIN_CHUNK) == (mix(PLAIN_CHUNK) ^ TOP_BIT));

}  // namespace

std::vector<std::string> collidingKeys(std::size_t count) {
    const std::string plain = textOf(PLAIN_CHUNK);
    const std::string twin = textOf(TWIN_CHUNK);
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
