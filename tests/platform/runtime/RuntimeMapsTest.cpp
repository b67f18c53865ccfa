/*
 * Covers the runtime's dynamic containers. StringMap, IntMap and ObjectMap keep entries in
 * first-insertion order and read missing keys as null; ObjectMap keys compare objects by identity
 * and numbers by value. The underlying OrderedMap is checked through a counting equality to stay
 * linear when many NaN keys are set. List adds at both ends and removes by value, and ThrownValue
 * carries a Dynamic as an error.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/runtime/IntMap.h"
#include "platform/runtime/List.h"
#include "platform/runtime/ObjectMap.h"
#include "platform/runtime/OrderedMap.h"
#include "platform/runtime/StringMap.h"
#include "platform/runtime/ThrownValue.h"

using platform::Dynamic;
using platform::IntMap;
using platform::List;
using platform::make;
using platform::ObjectMap;
using platform::StringMap;

TEST(RuntimeMaps, KeepFirstInsertionOrderAndReadMissingAsNull) {
    auto map = make<StringMap>();
    map->set("volume", 0.5);
    map->set("mute", false);
    map->set("history", "x");
    // Replacing a value keeps the key at its original position.
    map->set("volume", 1);  // replaced in place
    EXPECT_TRUE(map->remove("mute"));
    EXPECT_FALSE(map->remove("mute"));
    // After removal, setting the key again appends it at the end.
    map->set("mute", true);  // back at the end
    EXPECT_EQ(map->keys(), (std::vector<std::string>{"volume", "history", "mute"}));
    EXPECT_EQ(map->toString(), "{volume => 1, history => x, mute => true}");
    EXPECT_TRUE(map->get("absent").isNull());
    EXPECT_FALSE(map->exists("absent"));
    EXPECT_EQ(map->count(), 3);

    // make<StringMap>(*map) copies the entries, so clearing the original leaves the copy
    // untouched.
    auto copy = make<StringMap>(*map);
    map->clear();
    EXPECT_EQ(copy->count(), 3);
    EXPECT_EQ(copy->get("history"), Dynamic("x"));
}

TEST(RuntimeMaps, IntKeysIncludeNegativesAndZero) {
    auto map = make<IntMap>();
    // Keys stay in insertion order, not sorted.
    for (int key : {3, -2, 0}) map->set(key, key * 10);
    EXPECT_EQ(map->keys(), (std::vector<std::int32_t>{3, -2, 0}));
    EXPECT_EQ(map->get(-2), Dynamic(-20));
    EXPECT_EQ(map->toString(), "{3 => 30, -2 => -20, 0 => 0}");
}

TEST(RuntimeMaps, ObjectKeysCompareObjectsByIdentityAndNumbersByValue) {
    auto map = make<ObjectMap>();
    auto a = make<List>();
    auto b = make<List>();  // equal content, different object
    map->set(Dynamic(a), "a");
    map->set(Dynamic(b), "b");
    map->set(1, "int");
    // Int 1 and Float 1.0 are one key, so "float" overwrites "int"; -0.0 equals 0, so the four
    // entries are a, b, 1 and 0.
    map->set(1.0, "float");  // the same key as Int 1
    map->set(-0.0, "zero");
    EXPECT_EQ(map->count(), 4);
    EXPECT_EQ(map->get(Dynamic(a)), Dynamic("a"));
    EXPECT_EQ(map->get(Dynamic(b)), Dynamic("b"));
    EXPECT_EQ(map->get(1), Dynamic("float"));
    EXPECT_EQ(map->get(0), Dynamic("zero"));
    // A new empty List has the same content as a and b but is a different key.
    EXPECT_TRUE(map->get(Dynamic(make<List>())).isNull());
}

// A NaN equals no key, itself included: each one set is an entry of its own, never found
// again. All NaNs hash alike, so they are listed without an index: setting many compares each
// with none of those before it (counted through the map's equality).
TEST(RuntimeMaps, KeysThatEqualNothingAreNotComparedWithEachOther) {
    // Static so the local struct CountingEqual can reach it without a capture.
    static long comparisons = 0;
    struct CountingEqual {
        bool operator()(const Dynamic& a, const Dynamic& b) const {
            ++comparisons;
            return a == b;
        }
    };
    auto map = make<platform::OrderedMap<Dynamic, platform::DynamicKeyHash, CountingEqual>>();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr int NANS = 4000;
    map->set(1, "one");
    for (int i = 0; i < NANS; ++i) map->set(nan, i);
    map->set(1.0, "still one");
    // A bound of four comparisons per NaN set; comparing each NaN with every earlier one would
    // need about 8 million.
    EXPECT_LE(comparisons, 4 * NANS);
    EXPECT_EQ(map->count(), NANS + 1);
    // Each NaN got its own entry, so the last value is the last index set, 3999.
    EXPECT_EQ(map->values().back(), Dynamic(NANS - 1));
    EXPECT_EQ(map->get(1), Dynamic("still one"));
    EXPECT_TRUE(map->get(nan).isNull());
    EXPECT_FALSE(map->exists(nan));
    EXPECT_FALSE(map->remove(nan));
    // Key 1 is still found and removed after all the NaN entries.
    EXPECT_TRUE(map->remove(1));
    EXPECT_EQ(map->count(), NANS);
    map->clear();
    EXPECT_EQ(map->count(), 0);
}

TEST(RuntimeList, AddsAtBothEndsAndRemovesTheFirstMatch) {
    auto list = make<List>();
    list->add(2);
    list->add("x");
    // push puts 1 at the front while add appends, giving {1, 2, x, 2}.
    list->push(1);
    list->add(2);
    EXPECT_EQ(list->toString(), "{1, 2, x, 2}");
    // Float 2.0 matches the first Int 2; the later 2 stays.
    EXPECT_TRUE(list->remove(2.0));  // equal by value
    EXPECT_EQ(list->toString(), "{1, x, 2}");
    // pop takes from the front.
    EXPECT_EQ(list->pop(), Dynamic(1));
    EXPECT_EQ(list->first(), Dynamic("x"));
    EXPECT_EQ(list->last(), Dynamic(2));
    EXPECT_EQ(list->get_length(), 2);
    list->clear();
    // pop on an empty list gives null.
    EXPECT_TRUE(list->pop().isNull());
    EXPECT_TRUE(list->isEmpty());
}

TEST(ThrownValue, CarriesTheValueAndItsText) {
    try {
        throw platform::ThrownValue(Dynamic(42));
    } catch (const platform::Error& error) {
        // The error text is the value's text.
        EXPECT_STREQ(error.what(), "42");
        // The original value is still reachable through the ThrownValue type.
        EXPECT_EQ(dynamic_cast<const platform::ThrownValue&>(error).value(), Dynamic(42));
    }
}
