#include "platform/runtime/KeyedHash.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/SipHash.h"
#include "support/CollidingKeys.h"
#include "support/LargestBucket.h"

using platform::KeyedHash;
using platform::SipHash13;
using platform::SipHash24;

namespace {

// The reference key 00 01 ... 0f and messages 00 01 ... of each length.
SipHash24::Key referenceKey() { return {0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL}; }
std::vector<unsigned char> countingBytes(std::size_t length) {
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

}  // namespace

// The published test vectors of SipHash-2-4; SipHash-1-3 runs the same code with fewer rounds,
// checked against values of another implementation (key zero).
TEST(SipHash, MatchesTheReferenceValues) {
    const struct {
        std::size_t length;
        std::uint64_t expected;
    } vectors[] = {{0, 0x726fdb47dd0e0e31ULL}, {1, 0x74f839c593dc67fdULL},
                   {2, 0x0d6c8009d9a94f5aULL}, {7, 0xab0200f58b01d137ULL},
                   {8, 0x93f5f5799a932462ULL}, {15, 0xa129ca6149be45e5ULL},
                   {63, 0x958a324ceb064572ULL}};
    for (const auto& vector : vectors) {
        auto bytes = countingBytes(vector.length);
        EXPECT_EQ(SipHash24::hash(referenceKey(), bytes.data(), bytes.size()), vector.expected)
            << vector.length << " bytes";
    }
    const SipHash13::Key zero{};
    const std::string text = "0123456789abcdefXYZ";
    EXPECT_EQ(SipHash13::hash(zero, "a", 1), 4644417185603328019ULL);
    EXPECT_EQ(SipHash13::hash(zero, text.data(), text.size()), 2899885535711926331ULL);

    // One word hashes as its eight bytes in little-endian order.
    auto eight = countingBytes(8);
    EXPECT_EQ(SipHash24::hashWord(referenceKey(), 0x0706050403020100ULL),
              SipHash24::hash(referenceKey(), eight.data(), 8));
}

TEST(KeyedHash, EqualKeysHashAlikeWhateverTheirType) {
    const KeyedHash hash;
    const std::string name = "shield";
    EXPECT_EQ(hash(name), hash(std::string_view(name)));
    EXPECT_EQ(hash(name), hash("shield"));
    EXPECT_NE(hash(name), hash("shielD"));
    EXPECT_EQ(hash(std::int32_t{-7}), hash(std::int64_t{-7}));
    EXPECT_EQ(hash(char32_t{0x263a}), hash(0x263a));
    EXPECT_NE(hash(1), hash(2));
}

// The generator's keys share one std::hash value, so in a standard table they fill one
// bucket; under the keyed hash they spread like any keys (the largest bucket of 1024 random
// keys in as many buckets holds a handful; 16 is out of reach).
TEST(KeyedHash, SpreadsKeysBuiltToCollideUnderTheStandardHash) {
    constexpr std::size_t COUNT = 1024;
    const std::vector<std::string> names = testsupport::collidingStrings(COUNT);
    std::unordered_set<std::string> standard(names.begin(), names.end());
    ASSERT_EQ(standard.size(), COUNT);
    EXPECT_EQ(testsupport::largestBucket(standard), COUNT);
    std::unordered_set<std::string, KeyedHash> keyed(names.begin(), names.end());
    EXPECT_LT(testsupport::largestBucket(keyed), 16u);

    const std::vector<std::int32_t> numbers = testsupport::collidingInts(COUNT);
    std::unordered_set<std::int32_t> standardNumbers(numbers.begin(), numbers.end());
    EXPECT_EQ(testsupport::largestBucket(standardNumbers), COUNT);
    std::unordered_set<std::int32_t, KeyedHash> keyedNumbers(numbers.begin(), numbers.end());
    EXPECT_LT(testsupport::largestBucket(keyedNumbers), 16u);
}
