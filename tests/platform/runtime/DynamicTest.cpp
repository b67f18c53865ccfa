/*
 * Checks how Dynamic, the runtime's tagged value, turns into text, narrows integers to 32 bits,
 * compares, and reads and converts its contents. Arrays and anonymous objects are held by
 * reference, so copies of one Dynamic share them; strings and numbers compare by value. Strict
 * reads such as asInt, stringRef, call and cast throw platform::InvalidCast where lenient ones
 * such as toInt and field convert or return null. Functions wrap a DynamicFunction callback and
 * compare by that callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/runtime/AnonObject.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/DynamicArray.h"
#include "platform/runtime/Error.h"

using platform::Dynamic;

namespace {

// An object whose own toString shows that Dynamic text of an object is the object's toString
// result.
struct Named : platform::Object {
    std::string toString() const override { return "(x: 1 | y: 2)"; }
};

}  // namespace

TEST(Dynamic, ValueToTextFollowsTheOneRule) {
    const double inf = std::numeric_limits<double>::infinity();
    // Whole floats print without a decimal point (16.0 gives "16"), others with about ten
    // significant digits, switching to exponent form for very small or large magnitudes. Arrays
    // join their elements with bare commas, nulls as "null".
    const struct {
        Dynamic value;
        const char* text;
    } cases[] = {
        {Dynamic(), "null"},
        {Dynamic(true), "true"},
        {Dynamic(false), "false"},
        {Dynamic(0), "0"},
        {Dynamic(-12), "-12"},
        {Dynamic(16.0), "16"},
        {Dynamic(0.1), "0.1"},
        {Dynamic(1e-7), "1e-07"},
        {Dynamic(1.5), "1.5"},
        {Dynamic(1.0 / 3.0), "0.3333333333"},
        {Dynamic(123456789012.0), "1.23456789e+11"},
        {Dynamic(-0.0), "-0"},
        {Dynamic(inf), "inf"},
        {Dynamic(-std::nan("")), "nan"},
        {Dynamic("text"), "text"},
        {Dynamic(platform::Ref<Named>(platform::make<Named>())), "(x: 1 | y: 2)"},
        {Dynamic::array({1, 2.5, "a", nullptr}), "[1,2.5,a,null]"},
        {Dynamic::anon({{"a", 1}, {"b", "c"}}), "{ a : 1, b : c }"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toString(), c.text);
}

// 4294967297 is 2^32 + 1, so only the low bit survives and toInt gives 1; 0x80000000u keeps its
// bit pattern and becomes the smallest int.
TEST(Dynamic, IntegersOfAnyWidthKeepTheirLow32Bits) {
    EXPECT_TRUE(Dynamic(4294967297LL).isInt());
    EXPECT_EQ(Dynamic(4294967297LL).toInt(), 1);
    EXPECT_EQ(Dynamic(0x80000000u).toInt(), std::numeric_limits<int>::min());
}

TEST(Dynamic, EqualityFollowsTheRuntimeRules) {
    // An int and a float of equal value are equal, but a bool never equals an int and zero never
    // equals null.
    EXPECT_EQ(Dynamic(1), Dynamic(1.0));
    EXPECT_NE(Dynamic(1), Dynamic(true));
    EXPECT_NE(Dynamic(0), Dynamic());
    EXPECT_EQ(Dynamic("ab"), Dynamic(std::string("ab")));
    EXPECT_EQ(Dynamic(), Dynamic(nullptr));
    // Arrays and anonymous objects compare by identity, not by content.
    Dynamic a = Dynamic::array({1});
    // The copy holds the same array, so it compares equal where a fresh array with the same
    // content does not.
    Dynamic copy = a;
    EXPECT_EQ(a, copy);
    EXPECT_NE(a, Dynamic::array({1}));
    EXPECT_NE(Dynamic::anon(), Dynamic::anon());
    // NaN is unequal even to another NaN, as in plain double comparison.
    EXPECT_NE(Dynamic(std::nan("")), Dynamic(std::nan("")));
}

TEST(Dynamic, AnonymousObjectsKeepInsertionOrder) {
    Dynamic o = Dynamic::anon();
    o.setField("zeta", 1);
    o.setField("alpha", 2);
    o.setField("zeta", 3);  // replaced in place, keeps its position
    EXPECT_EQ(o.fieldNames(), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_EQ(o.field("zeta"), Dynamic(3));
    EXPECT_TRUE(o.field("missing").isNull());
    EXPECT_FALSE(o.hasField("missing"));
}

// setAt past the end grows the array to index + 1 and fills the gap with null; the change shows
// through every copy because they share one array. Reads out of range, negative ones included,
// give null instead of throwing.
TEST(Dynamic, ArraysAreSharedAndGrowable) {
    Dynamic a = Dynamic::array();
    Dynamic alias = a;
    alias.setAt(3, "x");
    EXPECT_EQ(a.length(), 4);
    EXPECT_TRUE(a.at(1).isNull());
    EXPECT_TRUE(a.at(99).isNull());
    EXPECT_TRUE(a.at(-1).isNull());
    EXPECT_EQ(a.at(3), Dynamic("x"));
}

TEST(Dynamic, ReadsConvertLenientlyOrStrictly) {
    // The to-reads truncate toward zero; the as-reads take only a value already of the type or
    // exactly representable as it, so 2.0 passes as an int while 2.5 and "1" throw.
    EXPECT_EQ(Dynamic(-2.9).toInt(), -2);
    EXPECT_EQ(Dynamic(3).toFloat(), 3.0);
    EXPECT_EQ(Dynamic(2.0).asInt(), 2);
    EXPECT_EQ(Dynamic().asString(), "");
    EXPECT_THROW(Dynamic("1").asInt(), platform::InvalidCast);
    EXPECT_THROW(Dynamic(2.5).asInt(), platform::InvalidCast);
    EXPECT_THROW(Dynamic(1).stringRef(), platform::InvalidCast);
    EXPECT_THROW(Dynamic(1).call(), platform::InvalidCast);
}

TEST(Dynamic, CastToAnotherClassRaisesInvalidCast) {
    Dynamic named(platform::Ref<Named>(platform::make<Named>()));
    // A raw pointer to an Object wraps that same object, which is why it compares equal to named.
    Dynamic viaRawPointer(named.as<Named>().get());  // an object, not a Bool
    EXPECT_EQ(viaRawPointer, named);
    // No Dynamic can be built from a pointer to a non-Object type such as int*.
    static_assert(!std::is_constructible_v<Dynamic, int*>);
    platform::Ref<platform::Object> base = named.object();
    EXPECT_EQ(base.cast<Named>(), named.as<Named>());
    // Casting a Ref to an unrelated class throws, while a null Ref or a null Dynamic casts to null
    // without throwing.
    EXPECT_THROW(base.cast<platform::DynamicArray>(), platform::InvalidCast);
    EXPECT_TRUE(platform::Ref<platform::Object>().cast<Named>().isNull());
    EXPECT_TRUE(named.cast<Named>());
    EXPECT_TRUE(Dynamic().cast<Named>().isNull());
    try {
        Dynamic::array().cast<Named>();
        FAIL() << "no error raised";
    } catch (const platform::Error& e) {
        // The error raised by a failed cast carries the text "Invalid Cast".
        EXPECT_STREQ(e.what(), "Invalid Cast");
    }
}

TEST(Dynamic, FunctionsCallAndCompareByCallbackIdentity) {
    platform::DynamicFunction twice = [](const std::vector<Dynamic>& args) {
        return Dynamic(args.at(0).toInt() * 2);
    };
    Dynamic f(twice);
    EXPECT_TRUE(f.isFunction());
    EXPECT_EQ(f.call({21}), Dynamic(42));
    // The new lambda below is another callback, so its Dynamic differs from f even though neither
    // is called.
    EXPECT_EQ(Dynamic(twice), f);  // two holders of copies of one callback
    EXPECT_NE(
        Dynamic(platform::DynamicFunction([](const std::vector<Dynamic>&) { return Dynamic(); })),
        f);
}
