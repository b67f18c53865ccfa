/*
 * Checks how TextSerializer and TextUnserializer treat registered class instances. An ordinary
 * instance is written as "c", its class name, each stored field as a name and a value, then "g"; a
 * CustomSerializable writes "C", the name, whatever its hook writes, then "g". Reading resolves
 * the name through the class registry, so the fixture registers both classes before each test.
 * runUntrusted, TypeResolver::none() and the plainData flag each stop instances from being made or
 * written.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/CustomSerializable.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/TextSerializer.h"
#include "platform/runtime/TextUnserializer.h"
#include "platform/runtime/TypeResolver.h"

using platform::ClassInfo;
using platform::Dynamic;
using platform::make;
using platform::Ref;
using platform::TextSerializer;
using platform::TextUnserializer;
using platform::TypeResolver;

namespace {

struct SavedPoint : platform::Object {
    // Counts constructions so tests can see how many instances reading makes.
    static inline int constructed = 0;
    SavedPoint() { ++constructed; }
    double x = 0;
    double y = 0;
    std::string label;
    double get_length() const { return x + y; }  // a property: not part of the saved form
};

// Writes only its count, as one Int, and reads it back the same way.
struct Counter : platform::Object, platform::CustomSerializable {
    int count = 0;
    // Reading must consume exactly what writing produced; extra data before the end mark is an
    // error.
    void writeSerialized(TextSerializer& out) const override { out.serialize(count); }
    void readSerialized(TextUnserializer& in) override { count = in.unserialize().toInt(); }
};

void registerTestClasses() {
    // length is a getter-only property; only fields are saved.
    ClassInfo::define<SavedPoint>("test.ser.SavedPoint")
        .field("x", &SavedPoint::x)
        .field("y", &SavedPoint::y)
        .field("label", &SavedPoint::label)
        .property("length", &SavedPoint::get_length);
    ClassInfo::define<Counter>("test.ser.Counter").field("count", &Counter::count);
}

class SerializerClasses : public ::testing::Test {
protected:
    void SetUp() override { registerTestClasses(); }
};

}  // namespace

TEST_F(SerializerClasses, InstancesWriteTheirFieldsAndReadBackThroughTheRegistry) {
    auto point = make<SavedPoint>();
    point->x = 1.5;
    point->y = -2;
    point->label = "home";
    std::string text = TextSerializer::run(Dynamic(point));
    // The class name and each string are written as y, their length and a colon; x and y are d
    // Floats; get_length is absent.
    EXPECT_EQ(text, "cy19:test.ser.SavedPointy1:xd1.5y1:yd-2y5:labely4:homeg");

    int before = SavedPoint::constructed;
    Dynamic back = TextUnserializer::run(text);
    auto copy = back.as<SavedPoint>();
    ASSERT_TRUE(copy);
    // Reading makes exactly one new instance.
    EXPECT_EQ(SavedPoint::constructed, before + 1);
    EXPECT_EQ(copy->x, 1.5);
    EXPECT_EQ(copy->y, -2);
    EXPECT_EQ(copy->label, "home");

    // A field the class does not know is skipped.
    auto extra = TextUnserializer::run("cy19:test.ser.SavedPointy5:extraty1:xi3g").as<SavedPoint>();
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->x, 3);
}

TEST_F(SerializerClasses, CustomHooksAreBracketedByNameAndEndMark) {
    auto counter = make<Counter>();
    counter->count = 7;
    std::string text = TextSerializer::run(Dynamic(counter));
    // The hook wrote i7 between the class name and g.
    EXPECT_EQ(text, "Cy16:test.ser.Counteri7g");
    auto back = TextUnserializer::run(text).as<Counter>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count, 7);

    auto failure = [](const std::string& input) -> std::string {
        try {
            TextUnserializer::run(input);
        } catch (const platform::Error& error) {
            return error.what();
        }
        return "(no error)";
    };
    // The hook reads i7 and stops before g, leaving i8 unread.
    EXPECT_EQ(failure("Cy16:test.ser.Counteri7i8g"), "Invalid custom data");
    // SavedPoint has no custom hooks, so C data for it is refused.
    EXPECT_EQ(failure("Cy19:test.ser.SavedPointg"),
              "Class test.ser.SavedPoint cannot read custom data");
}

TEST_F(SerializerClasses, UntrustedTextNeverCreatesInstances) {
    int before = SavedPoint::constructed;
    for (const char* text : {"cy19:test.ser.SavedPointg", "Cy16:test.ser.Counteri7g"}) {
        // runUntrusted and a run with TypeResolver::none() both throw on either form of instance.
        EXPECT_THROW(TextUnserializer::runUntrusted(text), platform::Error) << text;
        EXPECT_THROW(TextUnserializer::run(text, TypeResolver::none()), platform::Error) << text;
    }
    // No SavedPoint was constructed along the way.
    EXPECT_EQ(SavedPoint::constructed, before);
}

// Text read from outside (a save slot) never makes class instances: a writer asked for plain
// data refuses them, custom ones included, rather than write what would not read back.
TEST_F(SerializerClasses, PlainDataRefusesClassInstances) {
    for (const Dynamic& value : {Dynamic(make<SavedPoint>()), Dynamic(make<Counter>())}) {
        // ClassInfo::of gives the registered name used in the expected message.
        const std::string name = ClassInfo::of(*value.object())->name();
        SCOPED_TRACE(name);
        TextSerializer plain;
        plain.plainData = true;
        try {
            // The instance sits inside an array, so the refusal reaches nested values too.
            plain.serialize(Dynamic::array({value}));
            ADD_FAILURE() << "written";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.message(),
                      "Cannot serialize class instance " + name + " as plain data");
        }
        // With plainData left unset, the same value is written without error.
        EXPECT_NO_THROW(TextSerializer::run(value)) << "written when not asked for plain data";
    }
}
