// Tables filled from text read from outside: keys built to collide under the standard hash
// must cost no more than any others.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/IntMap.h"
#include "platform/runtime/OrderedMap.h"
#include "platform/runtime/StringMap.h"
#include "platform/runtime/TextSerializer.h"
#include "platform/runtime/TextUnserializer.h"
#include "support/CollidingKeys.h"
#include "support/GrowthCheck.h"

using platform::Dynamic;
using platform::TextSerializer;
using platform::TextUnserializer;

namespace {

// The serialized form of a string.
std::string stringText(const std::string& text) {
    std::string encoded = TextSerializer::urlEncode(text);
    return "y" + std::to_string(encoded.size()) + ":" + encoded;
}

std::vector<std::string> strings(std::size_t count, bool colliding) {
    return colliding ? testsupport::collidingStrings(count) : testsupport::ordinaryStrings(count);
}

// An object ("o" ... "g"), a string map ("b" ... "h") and an integer map ("q" ... "h") of
// `count` keys, each value zero ("z").
std::string objectText(std::size_t count, bool colliding) {
    std::string text = "o";
    for (const std::string& name : strings(count, colliding)) text += stringText(name) + "z";
    return text + "g";
}
std::string stringMapText(std::size_t count, bool colliding) {
    std::string text = "b";
    for (const std::string& key : strings(count, colliding)) text += stringText(key) + "z";
    return text + "h";
}
std::string intMapText(std::size_t count, bool colliding) {
    std::string text = "q";
    for (std::int32_t key :
         colliding ? testsupport::collidingInts(count) : testsupport::ordinaryInts(count))
        text += ":" + std::to_string(key) + "z";
    return text + "h";
}

// The fields or entries of the value read.
std::size_t entriesIn(const Dynamic& value) {
    if (value.isAnon()) return value.fieldNames().size();
    if (auto strings = value.as<platform::StringMap>())
        return static_cast<std::size_t>(strings->count());
    if (auto ints = value.as<platform::IntMap>()) return static_cast<std::size_t>(ints->count());
    return 0;
}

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

// Reading (and, for the save slot's objects, writing back) text whose keys collide: the cost
// grows with the keys as a linear fill's does, far from a quadratic fill's, and is no more than
// that of as many ordinary keys.
TEST(CollidingKeys, ReadingTextGrowsLinearly) {
    const struct {
        const char* what;
        std::function<std::string(std::size_t, bool)> text;
        bool writeBack;
        std::size_t mostKeys;
    } cases[] = {
        {"object field names", objectText, true, SIZE_MAX},
        {"string map keys", stringMapText, false, SIZE_MAX},
        // Integers built to collide are multiples of about their count: past this, of 2^31.
        {"integer map keys", intMapText, false, 40000},
    };
    for (const auto& c : cases) {
        auto reading = [&c](bool colliding) {
            testsupport::GrowthCase growth;
            growth.reader = "serializer text";
            growth.shape = std::string(c.what) + (colliding ? " built to collide" : ", ordinary");
            growth.input = [&c, colliding](std::size_t count) {
                return testsupport::readingOf(
                    c.text(count, colliding), [&c](const std::string& text) {
                        Dynamic value = TextUnserializer::runUntrusted(text);
                        if (c.writeBack) TextSerializer::run(value);
                        return entriesIn(value);
                    });
            };
            growth.expectedWork = [](std::size_t count) { return count; };
            growth.mostCount = c.mostKeys;
            return growth;
        };
        testsupport::expectLinearGrowth(reading(true));
        testsupport::expectCostNear(reading(true), reading(false), 3);
    }
}
