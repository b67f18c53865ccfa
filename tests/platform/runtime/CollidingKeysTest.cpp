// Tables filled from text read from outside: keys built to collide under the standard hash are
// spread like any others (what they cost to read: the growth check, tests/growth).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/IntMap.h"
#include "platform/runtime/OrderedMap.h"
#include "platform/runtime/StringMap.h"
#include "support/CollidingKeys.h"

namespace {

// Counts the key comparisons a map makes.
long comparisons = 0;
template <typename Key>
struct CountingEqual {
    bool operator()(const Key& a, const Key& b) const {
        ++comparisons;
        return a == b;
    }
};

}  // namespace

// Each key is compared with an equal-hashed other only when their full hashes agree, which
// under the keyed hash is next to never: setting n colliding keys costs about n comparisons,
// not n * n / 2.
TEST(CollidingKeys, RuntimeMapsCompareFewKeys) {
    constexpr std::size_t COUNT = 2048;
    comparisons = 0;
    auto strings = platform::make<platform::OrderedMap<std::string, platform::StringMap::KeyHash,
                                                       CountingEqual<std::string>>>();
    for (const std::string& key : testsupport::collidingStrings(COUNT)) strings->set(key, 1);
    EXPECT_EQ(strings->count(), int(COUNT));
    EXPECT_LE(comparisons, long(4 * COUNT)) << "string keys";

    comparisons = 0;
    auto ints = platform::make<platform::OrderedMap<std::int32_t, platform::IntMap::KeyHash,
                                                    CountingEqual<std::int32_t>>>();
    for (std::int32_t key : testsupport::collidingInts(COUNT)) ints->set(key, 1);
    EXPECT_EQ(ints->count(), int(COUNT));
    EXPECT_LE(comparisons, long(4 * COUNT)) << "integer keys";
}
