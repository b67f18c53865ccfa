#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// SipHash (Aumasson and Bernstein), a keyed hash of bytes: without the 128-bit key, nobody can
// choose inputs that hash alike, which is what a table filled from outside input needs.
// Rounds is the number of compression rounds per 8-byte block and of finalisation rounds:
// SipHash-2-4 is the reference function, SipHash-1-3 the faster one that hash tables use.
template <int CompressionRounds, int FinalRounds>
class SipHash {
public:
    struct Key {
        std::uint64_t k0 = 0;
        std::uint64_t k1 = 0;
    };

    static std::uint64_t hash(const Key& key, const void* data, std::size_t size) noexcept {
        State state(key);
        const auto* bytes = static_cast<const unsigned char*>(data);
        const std::size_t whole = size & ~std::size_t{7};
        for (std::size_t at = 0; at < whole; at += 8) state.absorb(load(bytes + at, 8));
        // The last block holds the remaining bytes and, in its top byte, the length.
        const std::uint64_t last = load(bytes + whole, size - whole) | (std::uint64_t{size} << 56);
        state.absorb(last);
        return state.finish();
    }

    // The hash of one 64-bit word, as of its eight bytes in little-endian order.
    static std::uint64_t hashWord(const Key& key, std::uint64_t word) noexcept {
        State state(key);
        state.absorb(word);
        state.absorb(std::uint64_t{8} << 56);
        return state.finish();
    }

private:
    struct State {
        std::uint64_t v0, v1, v2, v3;

        explicit State(const Key& key) noexcept
            : v0(key.k0 ^ 0x736f6d6570736575ULL),
              v1(key.k1 ^ 0x646f72616e646f6dULL),
              v2(key.k0 ^ 0x6c7967656e657261ULL),
              v3(key.k1 ^ 0x7465646279746573ULL) {}

        void absorb(std::uint64_t block) noexcept {
            v3 ^= block;
            for (int i = 0; i < CompressionRounds; ++i) round();
            v0 ^= block;
        }
        std::uint64_t finish() noexcept {
            v2 ^= 0xff;
            for (int i = 0; i < FinalRounds; ++i) round();
            return v0 ^ v1 ^ v2 ^ v3;
        }
        void round() noexcept {
            v0 += v1;
            v1 = rotate(v1, 13);
            v1 ^= v0;
            v0 = rotate(v0, 32);
            v2 += v3;
            v3 = rotate(v3, 16);
            v3 ^= v2;
            v0 += v3;
            v3 = rotate(v3, 21);
            v3 ^= v0;
            v2 += v1;
            v1 = rotate(v1, 17);
            v1 ^= v2;
            v2 = rotate(v2, 32);
        }
    };

    static std::uint64_t rotate(std::uint64_t value, int bits) noexcept {
        return (value << bits) | (value >> (64 - bits));
    }
    // Up to 8 bytes as a little-endian number, whatever the machine's byte order.
    static std::uint64_t load(const unsigned char* bytes, std::size_t count) noexcept {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
        return value;
    }
};

using SipHash13 = SipHash<1, 3>;
using SipHash24 = SipHash<2, 4>;

}  // namespace platform
