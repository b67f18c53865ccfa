#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <new>
#include <random>
#include <string>

// The switches of the counting heap that DataFileTest.cpp installs, for the test of what reading
// needs in one block.
#include "bench/AllocationSwitches.h"
#include "platform/runtime/AnonObject.h"
#include "platform/runtime/ByteArray.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/DynamicArray.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/EnumValue.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/IntMap.h"
#include "platform/runtime/List.h"
#include "platform/runtime/ObjectMap.h"
#include "platform/runtime/StringMap.h"
#include "platform/runtime/TextSerializer.h"
#include "platform/runtime/TextUnserializer.h"
#include "platform/runtime/ThrownValue.h"
#include "platform/runtime/TypeResolver.h"

using platform::ByteArray;
using platform::Dynamic;
using platform::EnumInfo;
using platform::make;
using platform::TextSerializer;
using platform::TextUnserializer;
using platform::TypeResolver;

namespace {

// Knows one enumeration, "test.Shade": Dark, Light, Mix(a, b).
class ShadeResolver : public TypeResolver {
public:
    EnumInfo shade{"test.Shade", {{"Dark", 0}, {"Light", 0}, {"Mix", 2}}};

    const platform::ClassInfo* resolveClass(const std::string&) const override { return nullptr; }
    const EnumInfo* resolveEnum(const std::string& name) const override {
        return name == shade.name() ? &shade : nullptr;
    }
};

std::string write(const Dynamic& value) { return TextSerializer::run(value); }

Dynamic read(const std::string& text, const TypeResolver& resolver = TypeResolver::none()) {
    return TextUnserializer::run(text, resolver);
}

std::string readError(const std::string& text,
                      const TypeResolver& resolver = TypeResolver::none()) {
    try {
        read(text, resolver);
    } catch (const platform::Error& error) {
        return error.what();
    }
    return "(no error)";
}

// The items of an array or a list, the entries of a map, the fields of an object.
int itemsOf(const Dynamic& value) {
    if (auto list = value.as<platform::List>()) return list->get_length();
    if (auto map = value.as<platform::IntMap>()) return map->count();
    if (auto map = value.as<platform::StringMap>()) return map->count();
    if (auto map = value.as<platform::ObjectMap>()) return map->count();
    if (auto* object = value.anonObject()) return static_cast<int>(object->fields().size());
    return value.length();
}

Dynamic bytesOf(std::vector<std::uint8_t> bytes) {
    return Dynamic(make<ByteArray>(std::move(bytes)));
}

class Serializer : public ::testing::Test {
protected:
    ShadeResolver resolver;
    Dynamic shade(const char* name, std::vector<Dynamic> args = {}) {
        return Dynamic(resolver.shade.create(name, args));
    }
};

}  // namespace

TEST(SerializerFormat, WritesTheDocumentedForms) {
    struct Case {
        Dynamic value;
        const char* text;
    } cases[] = {
        {Dynamic(), "n"},
        {true, "t"},
        {false, "f"},
        {0, "z"},
        {-12, "i-12"},
        {0.1, "d0.1"},
        {1.0, "d1"},
        {1e20, "d1e+20"},
        {1e-7, "d1e-07"},
        {16.0, "d16"},
        {-0.0, "d-0"},
        {std::nan(""), "k"},
        {-INFINITY, "m"},
        {INFINITY, "p"},
        {"a b%", "y8:a%20b%25"},
        {"\xC3\xA9-_.~", "y12:%C3%A9-_.%7E"},
        {Dynamic::array({1, nullptr, 2}), "ai1ni2h"},
        {Dynamic::array({nullptr, nullptr}), "au2h"},
        {Dynamic::array({nullptr, 1, nullptr, nullptr, nullptr}), "ani1u3h"},
        {Dynamic::anon({{"a", "b"}, {"b", "b"}}), "oy1:ay1:bR1R1g"},
        {Dynamic::anon({{"volume", 0.5}, {"mute", false}}), "oy6:volumed0.5y4:mutefg"},
        {bytesOf({0xFB, 0xFF}), "s3:%:8"},
        {bytesOf({1, 2, 3, 4}), "s6:AQIDBA"},
    };
    for (const auto& c : cases) EXPECT_EQ(write(c.value), c.text) << c.text;
}

TEST(SerializerFormat, ReadsTheDocumentedForms) {
    EXPECT_EQ(write(read("ai1u3i2h")), write(Dynamic::array({1, nullptr, nullptr, nullptr, 2})));
    EXPECT_EQ(read("y3:a+b"), Dynamic("a b"));
    EXPECT_EQ(read("y4:%4a%"), Dynamic("J"));                         // a final "%" is dropped
    EXPECT_EQ(read("y6:%zz%41").stringRef(), std::string("\0A", 2));  // no hex digit counts as 0
    EXPECT_EQ(read("i2147483648"), Dynamic(-2147483647 - 1));         // wraps at 32 bits
    EXPECT_EQ(read("i-"), Dynamic(0));
    EXPECT_EQ(read("d1.5e3junk"), Dynamic(1500.0));
    EXPECT_TRUE(std::isnan(read("d.").toFloat()));
    EXPECT_TRUE(read("d-1").isFloat());
    EXPECT_EQ(read("ztrailing text"), Dynamic(0));

    auto object = read("oy1:ay1:bR1R1g");
    EXPECT_EQ(object.field("a"), Dynamic("b"));
    EXPECT_EQ(object.field("b"), Dynamic("b"));
    EXPECT_EQ(write(object), "oy1:ay1:bR1R1g");

    // Five characters decode as four: the fifth is ignored. Unknown characters read as 0.
    EXPECT_EQ(read("s5:AQIDB").as<ByteArray>()->get_length(), 3);
    EXPECT_EQ(read("s3:%:8").as<ByteArray>()->bytes(), (std::vector<std::uint8_t>{0xFB, 0xFF}));
    EXPECT_EQ(read("s2:!!").as<ByteArray>()->bytes(), (std::vector<std::uint8_t>{0}));
}

// A Float is written as its ten-digit text where that reads back as the very number written (so
// the texts written before stay as they were), else with the fewest digits that do, at most 17:
// the largest Floats, 2^53, a time in milliseconds and sums that ten digits round off read back
// bit for bit, and -0 stays -0.
TEST(SerializerFormat, FloatsReadBackAsTheVeryNumberWritten) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        // Ten digits hold these: their text is as it always was.
        {0.1, "d0.1"},
        {1.0, "d1"},
        {1e-7, "d1e-07"},
        {1.5, "d1.5"},
        {-2.25, "d-2.25"},
        {1e21, "d1e+21"},
        {-0.0, "d-0"},
        {5e-324, "d4.940656458e-324"},  // the smallest denormal: ten digits are enough
        // Ten digits round these off.
        {DBL_MAX, "d1.7976931348623157e+308"},  // ten digits read back as infinity
        {-DBL_MAX, "d-1.7976931348623157e+308"},
        {9007199254740992.0, "d9007199254740992"},  // 2^53
        {1765900000123.0, "d1765900000123"},        // a time in milliseconds
        {0.10000000001, "d0.10000000001"},
        {1.0 / 3, "d0.3333333333333333"},
        {0.1 + 0.2, "d0.30000000000000004"},
        {DBL_MIN, "d2.2250738585072014e-308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(write(c.value), c.text);
        const Dynamic back = read(c.text);
        ASSERT_TRUE(back.isFloat());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back.toFloat()),
                  std::bit_cast<std::uint64_t>(c.value))
            << "read back as " << back.toFloat();
    }

    // Any finite Float at all: bit patterns drawn from a fixed seed.
    std::mt19937_64 bits(20261216);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::bit_cast<double>(bits());
        if (!std::isfinite(value)) continue;
        const std::string text = write(value);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read(text).toFloat()),
                  std::bit_cast<std::uint64_t>(value))
            << text;
    }

    // Map keys that ten digits would write alike stay apart.
    auto keys = make<platform::ObjectMap>();
    keys->set(0.1, "a");
    keys->set(0.10000000001, "b");
    const Dynamic keysBack = read(write(Dynamic(keys)));
    ASSERT_TRUE(keysBack.as<platform::ObjectMap>());
    EXPECT_EQ(keysBack.as<platform::ObjectMap>()->count(), 2);
    EXPECT_EQ(keysBack.as<platform::ObjectMap>()->get(0.1), Dynamic("a"));
    EXPECT_EQ(keysBack.as<platform::ObjectMap>()->get(0.10000000001), Dynamic("b"));
}

TEST_F(Serializer, EveryCodeRoundTrips) {
    auto list = make<platform::List>();
    list->add(1);
    list->add("two");
    auto strings = make<platform::StringMap>();
    strings->set("volume", 0.5);
    strings->set("mute", true);
    auto ints = make<platform::IntMap>();
    ints->set(-3, "minus");
    ints->set(7, Dynamic::array({1}));
    auto objects = make<platform::ObjectMap>();
    objects->set(Dynamic(list), "the list");
    objects->set(2, nullptr);
    auto date = platform::Date::fromString("2026-12-14 16:05:09");

    const Dynamic values[] = {
        Dynamic(),
        true,
        false,
        0,
        123456,
        -2147483647 - 1,
        2.5,
        -1e-7,
        INFINITY,
        -INFINITY,
        "",
        "plain",
        "sp ace+%&/\xE2\x82\xAC",
        Dynamic::array({1, nullptr, nullptr, "x", "x", nullptr}),
        Dynamic::anon({{"history", Dynamic::array({"a", "b"})}, {"n", nullptr}}),
        shade("Dark"),
        shade("Mix", {shade("Light"), Dynamic::array({2})}),
        Dynamic(list),
        Dynamic(strings),
        Dynamic(ints),
        Dynamic(objects),
        Dynamic(date),
        bytesOf({}),
        bytesOf({0}),
        bytesOf({0, 255}),
        bytesOf({9, 8, 7, 6, 5}),
    };
    for (const auto& value : values) {
        std::string text = write(value);
        Dynamic back = read(text, resolver);
        EXPECT_EQ(write(back), text);
        EXPECT_EQ(back.toString(), value.toString()) << text;
    }
    EXPECT_TRUE(std::isnan(read(write(std::nan(""))).toFloat()));
}

TEST_F(Serializer, EnumerationsByNameAndByIndex) {
    Dynamic mix = shade("Mix", {1, shade("Dark")});
    EXPECT_EQ(write(mix), "wy10:test.Shadey3:Mix:2i1wR0y4:Dark:0");

    TextSerializer byIndex;
    byIndex.useEnumIndex = true;
    byIndex.serialize(mix);
    EXPECT_EQ(byIndex.toString(), "jy10:test.Shade:2:2i1jR0:0:0");

    for (const std::string& text : {write(mix), byIndex.toString()}) {
        Dynamic back = read(text, resolver);
        auto* value = back.enumValue();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->name(), "Mix");
        EXPECT_TRUE(value->equals(*mix.enumValue()));
    }
    // A shared value without arguments reads back as that very value.
    EXPECT_EQ(read("wy10:test.Shadey5:Light:0", resolver), shade("Light"));
}

TEST_F(Serializer, BackReferencesNumberObjectsInOrder) {
    Dynamic shared = Dynamic::array({1});
    Dynamic outer = Dynamic::array({shared, shared, shade("Dark"), shade("Dark")});
    // Without the cache every occurrence is written in full.
    EXPECT_EQ(write(outer), "aai1hai1hwy10:test.Shadey4:Dark:0wR0R1:0h");

    TextSerializer cached;
    cached.useCache = true;
    cached.serialize(outer);
    // outer is object 0, shared object 1, the enumeration (numbered after its arguments) 2.
    EXPECT_EQ(cached.toString(), "aai1hr1wy10:test.Shadey4:Dark:0r2h");
    Dynamic back = read(cached.toString(), resolver);
    EXPECT_EQ(back.at(0), back.at(1));  // the same array object
    EXPECT_EQ(back.at(2), back.at(3));

    // A cycle written with the cache reads back as a cycle.
    Dynamic loop = Dynamic::anon();
    loop.setField("self", loop);
    TextSerializer cyclic;
    cyclic.useCache = true;
    cyclic.serialize(loop);
    EXPECT_EQ(cyclic.toString(), "oy4:selfr0g");
    Dynamic loopBack = read(cyclic.toString());
    EXPECT_EQ(loopBack.field("self"), loopBack);
    loopBack.anonObject()->remove("self");  // break the cycle so it can be freed
    loop.anonObject()->remove("self");
}

TEST(SerializerFormat, ExceptionsAreRaisedWhenRead) {
    TextSerializer out;
    out.serializeException("boom");
    EXPECT_EQ(out.toString(), "xy4:boom");
    try {
        read(out.toString());
        FAIL() << "no exception";
    } catch (const platform::ThrownValue& thrown) {
        EXPECT_EQ(thrown.value(), Dynamic("boom"));
        EXPECT_STREQ(thrown.what(), "boom");
    }
}

TEST_F(Serializer, ReaderFailuresCarryTheirMessages) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"y5:ab", "Invalid string length"},
        {"y5ab", "Invalid string length"},
        {"Q", "Invalid char Q at position 0"},
        {"", "Invalid char  at position 0"},
        {"ai1", "Invalid char  at position 3"},
        {"ah", "(no error)"},
        {"oy1:ag", "Invalid char g at position 5"},
        {"r0", "Invalid reference"},
        {"ar1h", "Invalid reference"},
        {"ar-1h", "Invalid reference"},
        {"R0", "Invalid string reference"},
        {"ay1:aR1h", "Invalid string reference"},
        {"o", "Invalid object"},
        {"oy1:a", "Invalid char  at position 5"},
        {"oi1i2g", "Invalid object key"},
        {"cy3:Foog", "Class not found Foo"},
        {"Cy3:Foog", "Class not found Foo"},
        {"wy3:Foo", "Enum not found Foo"},
        {"jy3:Foo:0:0", "Enum not found Foo"},
        {"jy10:test.Shade:9:0", "Unknown enum index test.Shade@9"},
        {"wy10:test.Shadey4:Dark0", "Invalid enum format"},
        {"wy10:test.Shadey4:Pink:0", "Invalid constructor"},
        {"wy10:test.Shadey4:Dark:1z", "Invalid Arg Count"},
        {"wy10:test.Shadey3:Mix:1z", "Invalid Arg Count"},
        {"q:1zi", "Invalid IntMap format"},
        {"s5:AQ", "Invalid bytes length"},
        {"l", "Invalid char  at position 1"},
        {"bi1zh", "Invalid StringMap key"},
        {"h", "Invalid char h at position 0"},
        {"u3", "Invalid char u at position 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(readError(c.text, resolver), c.message) << c.text;
}

TEST_F(Serializer, HostileLengthsCountsAndNestingAreRefused) {
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"y-1:", "Invalid string length"},
        {"y4294967297:a", "Invalid string length"},  // would wrap to 1
        {"y99999999999999999999999:a", "Invalid string length"},
        {"s-4:AQID", "Invalid bytes length"},
        {"s4294967299:AQI", "Invalid bytes length"},
        {"au-1h", "Invalid null run length"},
        {"au2000000h", "More than 65536 nulls in runs at position 1"},
        {"aau40000hau40000hh", "More than 65536 nulls in runs at position 10"},  // per text
        {"wy10:test.Shadey4:Dark:-1", "Invalid Arg Count"},
        {"v2026-12-14", "Invalid date length"},
        {"v2026-12-14 16:05:0x", "Invalid date 2026-12-14 16:05:0x"},
        {"y2:%4", "Invalid escape at the end of a string"},
        {std::string(300, 'a'), "Values nested deeper than 256 at position 256"},
        {std::string(300, 'x') + "n", "Values nested deeper than 256 at position 256"},
    };
    for (const auto& c : cases) EXPECT_EQ(readError(c.text, resolver), c.message) << c.text;
    EXPECT_EQ(read(std::string(200, 'a') + std::string(200, 'h')).length(), 1);
    // Containers nest 256 deep at most; a plain value in the deepest goes no deeper.
    EXPECT_EQ(read(std::string(256, 'a') + "i7" + std::string(256, 'h')).length(), 1);
    EXPECT_EQ(readError(std::string(257, 'a') + std::string(257, 'h')),
              "Values nested deeper than 256 at position 256");
}

// Each "R" repeats a whole string, so a few bytes of references after one long string would
// make gigabytes of a small text: what the references of one text repeat is bounded in all.
// Text within the bound reads whole and writes back to itself.
TEST(SerializerFormat, StringsRepeatedByReferenceAreBoundedInAll) {
    constexpr std::size_t MIB = std::size_t{1} << 20;
    ASSERT_EQ(TextUnserializer::MAX_REPEATED_BYTES, 16 * MIB);
    struct Case {
        std::size_t length;  // of the one string
        int references;      // to it
        bool read;
    } cases[] = {
        {MIB, 16, true},  // exactly the bound
        {MIB, 17, false}, {64 * 1024, 256, true}, {64 * 1024, 257, false}, {1, 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " bytes, " + std::to_string(c.references) +
                     " references");
        const std::string head = "ay" + std::to_string(c.length) + ":" + std::string(c.length, 's');
        std::string text = head;
        for (int i = 0; i < c.references; ++i) text += "R0";
        text += "h";
        if (c.read) {
            Dynamic value = TextUnserializer::runUntrusted(text);
            EXPECT_EQ(value.length(), c.references + 1);
            EXPECT_EQ(value.at(c.references).stringRef().size(), c.length);
            EXPECT_EQ(write(value), text);
        } else {
            // Refused at the first reference past the bound.
            const std::size_t within = TextUnserializer::MAX_REPEATED_BYTES / c.length;
            EXPECT_EQ(readError(text), "Strings repeated by reference exceed 16 MiB at position " +
                                           std::to_string(head.size() + 2 * within));
        }
    }
}

// The writer keeps within what the reader reads: a repeated string whose reference would take
// the strings repeated past the reader's budget is written in full again (and numbered anew, as
// the reader numbers it), while shorter repeats that still fit stay references. The text reads
// back whole and writes back to itself.
TEST(SerializerFormat, StringsPastTheRepeatBudgetAreWrittenInFull) {
    constexpr std::size_t MIB = std::size_t{1} << 20;
    const std::string big(3 * MIB, 's');
    // 5 references take 15 MiB of the 16: the two after them are written in full.
    std::vector<Dynamic> items(8, Dynamic(big));
    items.push_back("k");
    items.push_back("k");
    const std::string text = write(Dynamic::array(items));
    const std::string inFull = "y" + std::to_string(big.size()) + ":" + big;
    std::string references;
    for (int i = 0; i < 5; ++i) references += "R0";
    EXPECT_TRUE(text == "a" + inFull + references + inFull + inFull + "y1:kR3h")
        << "the text ends with " << text.substr(text.size() - 24);

    const Dynamic back = TextUnserializer::runUntrusted(text);
    ASSERT_EQ(back.length(), 10);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(back.at(i).stringRef().size(), big.size()) << i;
    EXPECT_EQ(back.at(9), Dynamic("k"));
    EXPECT_TRUE(write(back) == text);

    // A string held 18 times (the reader's example: 1 MiB of text, 18 MiB of copies).
    const Dynamic eighteen =
        Dynamic::array(std::vector<Dynamic>(18, Dynamic(std::string(MIB, 'e'))));
    const Dynamic eighteenBack = TextUnserializer::runUntrusted(write(eighteen));
    ASSERT_EQ(eighteenBack.length(), 18);
    EXPECT_EQ(eighteenBack.at(17).stringRef().size(), MIB);
}

// Nulls of runs take no text, so the reader takes at most MAX_NULL_RUN_TOTAL of them in one
// text: the writer writes runs while they fit, and the nulls past them one by one (a byte and a
// value each), so an array made long by a write far past its end reads back whole.
TEST(SerializerFormat, NullsPastTheRunBudgetAreWrittenOneByOne) {
    constexpr int BUDGET = TextUnserializer::MAX_NULL_RUN_TOTAL;
    ASSERT_EQ(BUDGET, 65536);
    Dynamic sparse = Dynamic::array();
    sparse.setAt(70000, 1);  // 70,000 nulls first
    const std::string text = write(sparse);
    EXPECT_EQ(text, "au65536" + std::string(70000 - BUDGET, 'n') + "i1h");
    const Dynamic back = TextUnserializer::runUntrusted(text);
    EXPECT_EQ(back.length(), 70001);
    EXPECT_EQ(back.at(70000), Dynamic(1));
    EXPECT_EQ(write(back), text);

    // The budget is per text: the second array's run takes what the first left.
    Dynamic twice = Dynamic::array();
    for (int i = 0; i < 2; ++i) {
        Dynamic part = Dynamic::array();
        part.setAt(40000, 0);
        twice.push(part);
    }
    const std::string both = write(twice);
    EXPECT_EQ(both, "aau40000zhau" + std::to_string(BUDGET - 40000) +
                        std::string(80000 - BUDGET, 'n') + "zhh");
    EXPECT_EQ(write(TextUnserializer::runUntrusted(both)), both);
}

// The writer counts nesting as the reader does: containers (and an exception's "x"), not the
// plain values in the deepest of them, dates and byte buffers included.
TEST(SerializerFormat, TheWriterNestsAsDeepAsTheReaderReads) {
    auto nested = [](int depth, Dynamic inside) {
        Dynamic value = Dynamic::array({std::move(inside)});
        for (int i = 1; i < depth; ++i) value = Dynamic::array({value});
        return value;
    };
    auto message = [](const std::function<void(TextSerializer&)>& writeTo) -> std::string {
        TextSerializer out;
        try {
            writeTo(out);
        } catch (const platform::Error& error) {
            return error.what();
        }
        return "(no error)";
    };
    const Dynamic leaves[] = {1, "text", Dynamic(platform::Date::fromString("2026-12-14 16:05:09")),
                              bytesOf({1, 2, 3})};
    for (const Dynamic& leaf : leaves) {
        SCOPED_TRACE(leaf.toString());
        const std::string text = write(nested(256, leaf));
        EXPECT_EQ(write(TextUnserializer::runUntrusted(text)), text);
    }
    const std::string tooDeep = "Cannot serialize values nested deeper than 256";
    EXPECT_EQ(message([&](TextSerializer& out) { out.serialize(nested(257, Dynamic())); }),
              tooDeep);
    EXPECT_EQ(message([&](TextSerializer& out) { out.serializeException(nested(256, 1)); }),
              tooDeep);
    TextSerializer thrown;
    thrown.serializeException(nested(255, 1));
    EXPECT_THROW(read(thrown.toString()), platform::ThrownValue);
}

// A reading budget is a ReadingBudgetError only for text that is otherwise whole: the reader
// reads on past the budget (without making what the budget bounds) to the end of the value, and
// damage found on the way is reported instead, as a plain platform::Error.
TEST(SerializerFormat, ABudgetIsReportedOnlyForTextThatIsOtherwiseWhole) {
    std::string references;
    for (int i = 0; i < 17; ++i) references += "R1";
    const std::string repeated = "oy1:aay1048576:" + std::string(1 << 20, 's') + references;
    const std::string budget = "Strings repeated by reference exceed 16 MiB at position " +
                               std::to_string(repeated.size() - 2);
    auto invalidCharAfterRepeated = [&](char c, std::size_t offset) {
        return "Invalid char " + std::string(1, c) + " at position " +
               std::to_string(repeated.size() + offset);
    };
    const struct {
        std::string text;
        std::string message;
        bool budget;
    } cases[] = {
        {repeated + "hg", budget, true},
        {repeated + "Q", invalidCharAfterRepeated('Q', 0), false},
        {repeated + "h", "Invalid object", false},
        {"au70000h", "More than 65536 nulls in runs at position 1", true},
        {"oy1:aau70000hy1:bau9hg", "More than 65536 nulls in runs at position 6", true},
        {"au70000", "Invalid char  at position 7", false},
        {"au70000y1:aR0R9h", "Invalid string reference", false},
        {"au70000" + std::string(300, 'a'), "Values nested deeper than 256 at position 262", false},
        // The name of a type given by a reference past the budget reads empty and is not looked
        // up: the rest of the value is read by its shape, and damage in it is still found.
        {repeated + "wR0R0:0hg", budget, true},
        {repeated + "cR0y1:bzghg", budget, true},
        {repeated + "CR0zghg", budget, true},
        {repeated + "jR0:0:1zhg", budget, true},
        {repeated + "cR0Q", invalidCharAfterRepeated('Q', 3), false},
        {repeated + "wR0Q", invalidCharAfterRepeated('Q', 3), false},
        {repeated + "CR0zQ", invalidCharAfterRepeated('Q', 4), false},
        {repeated + "jR0:0:1Q", invalidCharAfterRepeated('Q', 7), false},
        {repeated + "wR0R0:-1hg", "Invalid Arg Count", false},
        {repeated + "wR0z:0hg", "Invalid constructor", false},  // no enumeration has it
        // A name given in full is looked up as ever.
        {repeated + "wy3:FooR0:0hg", "Enum not found Foo", false},
        // The read ends with the value of an exception, here one that is not whole.
        {repeated + "xy1:b", budget, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(c.text.size() > 40 ? c.text.size() - 40 : 0));
        for (const TypeResolver* types : {&TypeResolver::none(), &TypeResolver::registry()}) {
            try {
                read(c.text, *types);
                ADD_FAILURE() << "read";
            } catch (const platform::ReadingBudgetError& error) {
                EXPECT_TRUE(c.budget) << error.what();
                EXPECT_EQ(error.what(), c.message);
            } catch (const platform::Error& error) {
                EXPECT_FALSE(c.budget) << error.what();
                EXPECT_EQ(error.what(), c.message);
            }
        }
    }
}

// Each value costs tens of bytes in memory, so a text of one-letter values would read as many
// times its size: one reading holds at most `maxValues` values (MAX_VALUES unless lowered),
// whatever holds them, names and keys included. A text of exactly that many, ending in a
// container of each kind, reads; a text whose last container holds one unit more is refused
// where that unit's first value starts. (The values before them go into an integer map under
// one key, where they take no memory.) The budget is lowered here: at MAX_VALUES each text would
// be 50 MB long.
TEST(SerializerFormat, TheValuesOfOneTextAreBoundedInAll) {
    constexpr int MAX = 20000;
    constexpr int UNITS = 1000;
    auto readWithin = [](const std::string& text) {
        TextUnserializer reader(text, TypeResolver::none());
        reader.allowReferences = false;
        reader.maxValues = MAX;
        return reader.unserializeAll();
    };
    struct Case {
        const char* what;
        std::string open;
        int openValues;
        std::string unit;  // repeated in the container
        int unitValues;
        std::size_t firstValueInUnit;
        std::string close;
        int items;  // in the container read
    } cases[] = {
        {"array of nulls", "a", 1, "n", 1, 0, "h", UNITS},
        {"nulls after a run, counted apart", "au65536", 1, "n", 1, 0, "h", 65536 + UNITS},
        {"array of empty objects", "a", 1, "og", 1, 0, "h", UNITS},
        {"array of strings", "a", 1, "y1:s", 1, 0, "h", UNITS},
        {"list", "l", 1, "z", 1, 0, "h", UNITS},
        {"object fields", "o", 1, "y1:kn", 2, 0, "g", 1},
        {"string map", "b", 1, "y1:kn", 2, 0, "h", 1},
        {"object map", "M", 1, "zn", 2, 0, "h", 1},
        {"int map (its keys are no values)", "q", 1, ":7n", 1, 2, "h", 1},
    };
    // "a", then a map of `values` nulls.
    auto opening = [](int values) {
        std::string text = "aq";
        text.reserve(3 * static_cast<std::size_t>(values) + 16 * UNITS);
        for (int i = 0; i < values; ++i) text += ":0n";
        return text + "h";
    };
    auto unitsOf = [](const Case& c, int units) {
        std::string text = c.open;
        for (int i = 0; i < units; ++i) text += c.unit;
        return text;
    };

    int valuesAfterMap = 0;
    for (const Case& c : cases) valuesAfterMap += c.openValues + UNITS * c.unitValues;
    std::string within = opening(MAX - 2 - valuesAfterMap);
    for (const Case& c : cases) within += unitsOf(c, UNITS) + c.close;
    const Dynamic read = readWithin(within + "h");
    ASSERT_EQ(read.length(), 1 + static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(itemsOf(read.at(static_cast<int>(i) + 1)), cases[i].items) << cases[i].what;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string full =
            opening(MAX - 2 - c.openValues - UNITS * c.unitValues) + unitsOf(c, UNITS);
        const std::string past = full + c.unit + c.close + "h";
        const std::string refusal = "More than " + std::to_string(MAX) + " values at position " +
                                    std::to_string(full.size() + c.firstValueInUnit);
        try {
            readWithin(past);
            ADD_FAILURE() << "read past the budget";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.what(), refusal);
        }
    }
}

// Every value takes a byte of text at least, so a text holds at most as many values as it has
// bytes: at MAX_VALUES, 16 MiB (the size bound of the save slot and the manifest), the budget
// never refuses a text within that size. A text of 1,100,000 one-letter values reads whole, and
// trusted text is held to the same budget as outside text.
TEST(SerializerFormat, TheBudgetOfValuesIsTheMostASlotSizedTextHolds) {
    ASSERT_EQ(TextUnserializer::MAX_VALUES, 16 << 20);
    constexpr int VALUES = 1100000;
    const std::string text = "a" + std::string(VALUES, 't') + "h";
    EXPECT_EQ(TextUnserializer::runUntrusted(text).length(), VALUES);

    // As many one-byte values as a text of a size can hold, at a budget of that size.
    constexpr int BYTES = 30000;
    const std::string densest[] = {"a" + std::string(BYTES - 2, 'n') + "h",
                                   "M" + std::string(BYTES - 2, 'n') + "h",
                                   "l" + std::string(BYTES - 2, 'n') + "h"};
    for (const std::string& dense : densest) {
        ASSERT_EQ(dense.size(), static_cast<std::size_t>(BYTES));
        for (bool trusted : {false, true}) {
            TextUnserializer reader(dense, TypeResolver::none());
            reader.allowReferences = trusted;
            reader.maxValues = BYTES;
            EXPECT_NO_THROW(reader.unserializeAll()) << dense.substr(0, 8);
        }
    }
    TextUnserializer over("a" + std::string(BYTES, 'n') + "h", TypeResolver::none());
    over.maxValues = BYTES;
    EXPECT_THROW(over.unserializeAll(), platform::Error);
}

// An object's names and a map's keys are matched through an index, so that each costs no
// search of all those before it: an object of 2^18 distinct names (2 MB of text), and a map of
// as many NaN keys (which equal nothing, not even themselves, and all hash alike), read whole
// and write back to themselves, and the object cut short is refused, in moments. Compared each
// with all those before, each would take some 34 billion comparisons.
TEST(SerializerFormat, ObjectsAndMapsOfManyKeysReadWhole) {
    constexpr int KEYS = 1 << 18;
    static constexpr char NAME_CHARS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string object = "o";
    object.reserve(1 + KEYS * 8 + 1);
    for (int i = 0; i < KEYS; ++i) {
        object += "y4:";
        for (int digit = 0; digit < 4; ++digit) object += NAME_CHARS[(i >> (6 * digit)) & 63];
        object += 'n';
    }
    const std::string cutShort = object + "Q";
    object += 'g';
    const Dynamic fields = TextUnserializer::runUntrusted(object);
    EXPECT_EQ(fields.anonObject()->fields().size(), static_cast<std::size_t>(KEYS));
    EXPECT_EQ(write(fields), object);
    const std::string refusal = "Invalid char Q at position " + std::to_string(cutShort.size() - 1);
    EXPECT_EQ(readError(cutShort), refusal);

    std::string map = "M";
    for (int i = 0; i < KEYS; ++i) map += "kn";
    map += 'h';
    const Dynamic nanKeys = TextUnserializer::runUntrusted(map);
    EXPECT_EQ(nanKeys.as<platform::ObjectMap>()->count(), KEYS);
    EXPECT_EQ(write(nanKeys), map);
}

// Fields are set together once an object is read: a repeated name keeps its first place and
// its last value, in an object of a few fields as in one of many.
TEST(SerializerFormat, ARepeatedNameKeepsItsFirstPlaceAndItsLastValue) {
    for (int count : {3, 40}) {
        SCOPED_TRACE(std::to_string(count) + " fields");
        std::string text = "o";
        for (int i = 0; i < count; ++i) {
            const std::string name = "f" + std::to_string(i);
            text += "y" + std::to_string(name.size()) + ":" + name + "i" + std::to_string(i);
        }
        text += "R0i99R1ng";  // f0 again, then f1
        const Dynamic object = TextUnserializer::runUntrusted(text);
        const auto& fields = object.anonObject()->fields();
        ASSERT_EQ(fields.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(fields[0].first, "f0");
        EXPECT_EQ(fields[0].second, Dynamic(99));
        EXPECT_EQ(fields[1].first, "f1");
        EXPECT_TRUE(fields[1].second.isNull());
        EXPECT_EQ(fields[2].second, Dynamic(2));
        EXPECT_EQ(fields.back().first, "f" + std::to_string(count - 1));
    }
}

// Outside text may not refer back, so the reader lists none of the objects it reads: a list of
// 40,000 empty arrays (80 kB of text) reads with no block of memory above 1 MiB, where a list
// of them all for reference would take 2 MB in one block.
TEST(SerializerFormat, UntrustedTextListsNoObjectsForReference) {
    std::string text = "l";
    for (int i = 0; i < 40000; ++i) text += "ah";
    text += "h";
    Dynamic list;
    {
        const benchalloc::RefusedAbove shortOfMemory(1 << 20);
        try {
            list = TextUnserializer::runUntrusted(text);
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "a block above 1 MiB was needed";
        }
    }
    ASSERT_TRUE(list.as<platform::List>());
    EXPECT_EQ(list.as<platform::List>()->get_length(), 40000);
    EXPECT_EQ(list.as<platform::List>()->first().length(), 0);
}

TEST(SerializerFormat, UntrustedTextRefusesObjectReferences) {
    // Cycles, and shared parts that would multiply each time the data is written again.
    for (const char* text :
         {"ar0h", "oy1:ar0g", "aaar1hhh", "lr0h", "by1:kr0h", "q:1r0h", "Mr0zh", "aai1hr1h"}) {
        try {
            TextUnserializer::runUntrusted(text);
            ADD_FAILURE() << text;
        } catch (const platform::Error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Object reference refused at position ", 0),
                      0u)
                << text;
        }
    }
    EXPECT_EQ(readError("aai1hr1h"), "(no error)");
    // Repeated strings are no objects and stay allowed.
    EXPECT_EQ(TextUnserializer::runUntrusted("ay1:aR0h").at(1), Dynamic("a"));
}

TEST(SerializerFormat, TrustedTextKeepsSharedAndCyclicObjects) {
    Dynamic loop = read("ar0h");
    EXPECT_EQ(loop.at(0), loop);
    loop.arrayObject()->items.clear();  // counting alone would never free the cycle
    Dynamic shared = read("aai1hr1h");
    EXPECT_EQ(shared.at(0), shared.at(1));
}

TEST_F(Serializer, TheNullResolverNeverCreatesTypes) {
    std::string text = write(shade("Dark"));
    EXPECT_EQ(read(text, resolver), shade("Dark"));
    EXPECT_EQ(readError(text, TypeResolver::none()), "Enum not found test.Shade");
    EXPECT_EQ(readError("cy10:test.Shadeg", TypeResolver::none()), "Class not found test.Shade");
}

TEST(SerializerFormat, WriterRefusesWhatItCannotWrite) {
    auto message = [](const Dynamic& value) -> std::string {
        try {
            write(value);
        } catch (const platform::Error& error) {
            return error.what();
        }
        return "(no error)";
    };
    EXPECT_EQ(message(Dynamic::function([](const std::vector<Dynamic>&) { return Dynamic(); })),
              "Cannot serialize function");
    struct Unregistered : platform::Object {
        std::string toString() const override { return "Unregistered"; }
    };
    EXPECT_EQ(message(Dynamic(make<Unregistered>())), "Cannot serialize Unregistered");

    Dynamic loop = Dynamic::array();
    loop.push(Dynamic::array({loop}));
    EXPECT_EQ(message(loop), "Cannot serialize a structure that contains itself");
    loop.arrayObject()->items.clear();

    Dynamic deep = Dynamic::array();
    for (int i = 0; i < 300; ++i) deep = Dynamic::array({deep});
    EXPECT_EQ(message(deep), "Cannot serialize values nested deeper than 256");

    // A date whose text would not be 19 characters long could not be read back.
    EXPECT_EQ(message(Dynamic(make<platform::Date>(12000, 0, 1, 0, 0, 0))),
              "Cannot serialize date 12000-01-01 00:00:00");
    // Nor one of 19 characters that begins with a minus sign: the reader reads digits.
    const Dynamic beforeYearZero(make<platform::Date>(-5, 0, 1, 0, 0, 0));
    ASSERT_EQ(beforeYearZero.as<platform::Date>()->toString(), "-005-01-01 00:00:00");
    EXPECT_EQ(readError("v-005-01-01 00:00:00"), "Invalid date -005-01-01 00:00:00");
    EXPECT_EQ(message(beforeYearZero), "Cannot serialize date -005-01-01 00:00:00");

    // Repeated (not cyclic) objects are fine and written in full.
    Dynamic leaf = Dynamic::array({1});
    EXPECT_EQ(write(Dynamic::array({leaf, leaf})), "aai1hai1hh");
}

TEST(SerializerFormat, TruncatedAndMutatedTextNeverCrashes) {
    std::string text =
        "aoy1:ai-5y1:bd1.5e3gby1:kau3hhq:1y4:%41%2Bh Mzy1:zhly1:xhv2026-12-14 16:05:09"
        "s6:AQIDBAR0r1wy3:Foo:0jy3:Foo:1:0kmptfnzh";
    // Every prefix, then deterministic byte flips: each read gives a value or an Error.
    auto tryRead = [](const std::string& input) {
        try {
            TextUnserializer::runUntrusted(input);
        } catch (const platform::Error&) {
        }
    };
    for (std::size_t n = 0; n <= text.size(); ++n) tryRead(text.substr(0, n));
    std::uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string mutated = text;
        for (int flips = 0; flips < 3; ++flips) {
            seed = seed * 1664525u + 1013904223u;
            mutated[(seed >> 8) % mutated.size()] = static_cast<char>(seed >> 24);
        }
        tryRead(mutated);
    }
}

TEST(SerializerFormat, SaveSlotAndManifestShapesReadAsUntrustedText) {
    Dynamic slot = Dynamic::anon({{"volume", 0.5},
                                  {"mute", false},
                                  {"windowSettings", Dynamic::array({true, true, false})},
                                  {"history", Dynamic::array({"help", "help"})}});
    std::string text = write(slot);
    EXPECT_EQ(text, "oy6:volumed0.5y4:mutefy14:windowSettingsattfhy7:historyay4:helpR4hg");
    Dynamic back = TextUnserializer::runUntrusted(text);
    EXPECT_EQ(write(back), text);
    EXPECT_EQ(back.field("history").at(1), Dynamic("help"));

    Dynamic manifest = TextUnserializer::runUntrusted(
        "aoy2:idy11:img%2Fa.pngy4:pathy20:assets%2Fimg%2Fa.pngy4:typey5:IMAGEgh");
    EXPECT_EQ(manifest.at(0).field("id"), Dynamic("img/a.png"));
    EXPECT_EQ(manifest.at(0).field("path"), Dynamic("assets/img/a.png"));
    EXPECT_EQ(manifest.at(0).field("type"), Dynamic("IMAGE"));
}
