/*
 * Checks platform::Array: reads out of range, and pop or shift on an empty array, give the element
 * type's default value; writes past the end pad with defaults, while a negative index on set is
 * ignored; splice, slice and insert count negative indices from the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Array.h"
#include "platform/runtime/Ref.h"

using platform::Array;

TEST(Array, ReadsOutsideGiveTheEmptyValue) {
    Array<int> ints{1, 2};
    EXPECT_EQ(ints.get(5), 0);
    EXPECT_EQ(ints.get(-1), 0);
    Array<bool> flags;
    EXPECT_FALSE(flags.get(0));
    Array<platform::Ref<platform::Object>> refs;
    EXPECT_TRUE(refs.get(3).isNull());
    EXPECT_EQ(ints.pop(), 2);
    EXPECT_EQ(Array<int>().pop(), 0);
    EXPECT_EQ(Array<int>().shift(), 0);
}

TEST(Array, WritesPastTheEndExtendWithEmptyValues) {
    Array<std::string> names{"a"};
    names.set(3, "d");
    EXPECT_EQ(names.length(), 4);
    EXPECT_EQ(names.get(1), "");
    EXPECT_EQ(names.get(3), "d");
    names.set(-1, "ignored");
    EXPECT_EQ(names.length(), 4);
}

TEST(Array, EditsFollowTheDynamicArrayRules) {
    Array<int> a{1, 2, 3, 4, 5};
    EXPECT_EQ(a.splice(1, 2), (Array<int>{2, 3}));
    EXPECT_EQ(a, (Array<int>{1, 4, 5}));
    EXPECT_EQ(a.slice(-2), (Array<int>{4, 5}));
    EXPECT_EQ(a.slice(2, 1), Array<int>());
    // From {1, 4, 5}, -1 starts at index 2 and the count of 10 is cut to the one element left, so
    // only {5} is removed.
    EXPECT_EQ(a.splice(-1, 10), Array<int>{5});
    a.insert(-1, 9);  // before the last element
    EXPECT_EQ(a, (Array<int>{1, 9, 4}));
    EXPECT_TRUE(a.remove(9));
    // remove reports whether it found the value, so a second removal of 9 is false.
    EXPECT_FALSE(a.remove(9));
    EXPECT_EQ(a.indexOf(4), 1);
}
