#include "CollidingKeys.h"

#include <random>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace testsupport {

namespace {

// MurmurHash64A as libstdc++'s _Hash_bytes runs it: each 8-byte chunk k enters the state as
// state = (state ^ mix(k)) * MUL. Flipping the top bit of mix(k) flips only the top bit of the
// state after the multiplication (MUL is odd), so a second chunk whose mix also has its top bit
// flipped restores the state exactly: the pairs (a, b) and (a', b') with
// mix(a') = mix(a) ^ TOP and mix(b') = mix(b) ^ TOP are interchangeable in any key.
constexpr std::uint64_t MUL = 0xc6a4a7935bd1e995ULL;
constexpr std::uint64_t TOP = std::uint64_t{1} << 63;

std::uint64_t shiftMix(std::uint64_t value) { return value ^ (value >> 47); }  // its own inverse

std::uint64_t inverseOf(std::uint64_t odd) {
    std::uint64_t inverse = odd;  // Newton's iteration, each step doubles the correct bits
    for (int i = 0; i < 6; ++i) inverse *= 2 - odd * inverse;
    return inverse;
}

std::uint64_t mix(std::uint64_t chunk) { return shiftMix(chunk * MUL) * MUL; }
std::uint64_t unmix(std::uint64_t mixed) {
    static const std::uint64_t inverse = inverseOf(MUL);
    return shiftMix(mixed * inverse) * inverse;
}

// Twins differ by a fixed amount in their bytes 2 to 7, too much for both to be ASCII; both
// are kept valid UTF-8 of printable characters (no controls, quotes or backslashes), which
// every reader of names takes, JSON included.
bool isPrintableUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                                       : 0;
        if (length == 0 || at + length > text.size()) return false;
        char32_t code = length == 1 ? lead : lead & (length == 2 ? 0x1f : 0x0f);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next >> 6) != 2) return false;
            code = (code << 6) | (next & 0x3f);
        }
        const bool shortest = length == 1 || (length == 2 ? code >= 0x80 : code >= 0x800);
        const bool printable = (code >= 0x20 && code < 0x7f && code != '"' && code != '\\') ||
                               (code >= 0xa0 && (code < 0xd800 || code > 0xdfff));
        if (!shortest || !printable) return false;
        at += length;
    }
    return true;
}

void appendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xc0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        text += static_cast<char>(0xe0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// Eight bytes of random printable characters of one to three bytes each.
std::string randomChunk(std::mt19937_64& random) {
    std::string text;
    while (text.size() < 8) {
        const std::size_t room = 8 - text.size();
        const int length = std::uniform_int_distribution<int>(1, room >= 3 ? 3 : int(room))(random);
        const char32_t code =
            length == 1   ? std::uniform_int_distribution<char32_t>(0x20, 0x7e)(random)
            : length == 2 ? std::uniform_int_distribution<char32_t>(0xa0, 0x7ff)(random)
                          : std::uniform_int_distribution<char32_t>(0x800, 0xd7ff)(random);
        if (length == 1 && (code == '"' || code == '\\')) continue;
        appendUtf8(text, code);
    }
    return text;
}

std::uint64_t chunkValue(const std::string& text) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
    return value;
}

std::string chunkText(std::uint64_t value) {
    std::string text(8, '\0');
    for (int i = 0; i < 8; ++i) text[i] = static_cast<char>(value >> (8 * i));
    return text;
}

// A chunk whose twin (the top bit of its mix flipped) is printable UTF-8 too: about one in
// four thousand is.
std::pair<std::string, std::string> twinChunks(std::mt19937_64& random) {
    for (;;) {
        std::string chunk = randomChunk(random);
        std::string twin = chunkText(unmix(mix(chunkValue(chunk)) ^ TOP));
        if (isPrintableUtf8(twin)) return {chunk, twin};
    }
}

// Enough 16-byte blocks to make `count` keys from a choice of two for each.
std::size_t blocksFor(std::size_t count) {
    std::size_t blocks = 0;
    while ((std::size_t{1} << blocks) < count) ++blocks;
    return blocks;
}

}  // namespace

std::vector<std::string> collidingStrings(std::size_t count) {
    std::mt19937_64 random(20240611);
    const std::size_t blocks = blocksFor(count);
    std::vector<std::pair<std::string, std::string>> choices;
    for (std::size_t b = 0; b < blocks; ++b) {
        auto [first, firstTwin] = twinChunks(random);
        auto [second, secondTwin] = twinChunks(random);
        choices.emplace_back(first + second, firstTwin + secondTwin);
    }
    std::vector<std::string> keys;
    keys.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        std::string key;
        for (std::size_t b = 0; b < blocks; ++b)
            key += (index >> b) & 1 ? choices[b].second : choices[b].first;
        keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<std::string> ordinaryStrings(std::size_t count) {
    std::mt19937_64 random(20240612);
    const std::size_t chunks = 2 * blocksFor(count);
    std::vector<std::string> keys(count);
    for (std::string& key : keys)
        for (std::size_t c = 0; c < chunks; ++c) key += randomChunk(random);
    return keys;
}

std::vector<std::int32_t> ordinaryInts(std::size_t count) {
    std::vector<std::int32_t> keys;
    for (std::size_t i = 1; i <= count; ++i) keys.push_back(static_cast<std::int32_t>(i * 7));
    return keys;
}

std::vector<std::int32_t> collidingInts(std::size_t count) {
    std::unordered_map<std::int32_t, char> sized;
    for (std::size_t i = 0; i < count; ++i) sized.emplace(static_cast<std::int32_t>(i), 0);
    const std::uint64_t buckets = sized.bucket_count();
    if (buckets * count > INT32_MAX) throw std::invalid_argument("too many colliding integers");
    std::vector<std::int32_t> keys;
    for (std::size_t i = 1; i <= count; ++i) keys.push_back(static_cast<std::int32_t>(i * buckets));
    return keys;
}

}  // namespace testsupport
