/*
 * Tests the console's helpers on their own: parsing list and bool words, resolving dotted and
 * indexed paths, making instances of registered classes from text words, calling functions with
 * argument-count retries, finding commands, listing fields up a class chain and naming value
 * types. Helpers report failures by writing error lines to the log. errors() collects those lines
 * and clears the log, so each check sees only what its own call wrote. The classes in
 * consoleutiltest are registered with the platform's class registry on the first SetUp.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DebugWindowFixture.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsSprite.h"
#include "engine/core/KsState.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/debug/CommandEntry.h"
#include "engine/debug/ConsoleUtil.h"
#include "engine/debug/KsDebuggerLayout.h"
#include "engine/debug/Log.h"
#include "engine/debug/ResolvedVariable.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ArgumentError.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

namespace consoleutiltest {

// Counts its constructions, to show that a refused class is never made.
class Counted : public platform::Object {
public:
    // `made` counts constructions. The instance test compares it before and after the refused
    // attempts.
    Counted() { ++made; }
    static inline int made = 0;
};

// Its only registered constructor takes a KsPoint, so the word "here" cannot be converted into an
// argument for it.
class NeedsPoint : public platform::Object {
public:
    explicit NeedsPoint(platform::Ref<kestrel::KsPoint> point) : point(std::move(point)) {}
    platform::Ref<kestrel::KsPoint> point;
};

// Base, Middle and Leaf each add one field, giving a three-level chain for
// getInstanceFieldsAdvanced.
class Base : public platform::Object {
public:
    int a = 0;
};
class Middle : public Base {
public:
    int b = 0;
};
class Leaf : public Middle {
public:
    int c = 0;
};

void registerTestClasses() {
    // SetUp calls this before every test. The static flag makes the definitions run once per
    // process.
    static bool registered = false;
    if (registered) return;
    registered = true;
    platform::ClassInfo::define<Counted>("test.Counted");
    // Declares the constructor's parameter types to the registry. attemptToCreateInstance converts
    // words into these types.
    platform::ClassInfo::define<NeedsPoint>("test.NeedsPoint")
        .constructor<platform::Ref<kestrel::KsPoint>>();
    platform::ClassInfo::define<Base>("test.Base").field("a", &Base::a);
    // parent<> links each class to its base, so a field listing can walk Leaf, then Middle, then
    // Base.
    platform::ClassInfo::define<Middle>("test.Middle").parent<Base>().field("b", &Middle::b);
    platform::ClassInfo::define<Leaf>("test.Leaf").parent<Middle>().field("c", &Leaf::c);
}

}  // namespace consoleutiltest

namespace {

using kestrel::ConsoleUtil;
using platform::ClassInfo;
using platform::Dynamic;
using platform::Ref;

class ConsoleUtilTest : public debugtest::DebugWindowTest {
protected:
    void SetUp() override {
        debugtest::DebugWindowTest::SetUp();
        consoleutiltest::registerTestClasses();
    }
    // The error lines written since the last call, without their formatting.
    std::vector<std::string> errors() {
        std::vector<std::string> found;
        for (const std::string& line : overlay().log->_lines) {
            // Lines without the tag are not errors and are skipped.
            std::size_t start = line.find("[ERROR] ");
            if (start == std::string::npos) continue;
            // 8 is the length of "[ERROR] ", so start points at the message itself.
            start += 8;
            // The message ends where "</font>" begins. If that tag is missing, the count npos -
            // start asks for more than remains, and substr then takes the rest of the line.
            found.push_back(line.substr(start, line.find("</font>") - start));
        }
        KsG_logClear();
        return found;
    }
    static void KsG_logClear() { kestrel::KsG::log->clear(); }
    static std::string text(const Dynamic& value) { return value.toString(); }
};

TEST_F(ConsoleUtilTest, ListAndBoolWords) {
    struct Case {
        const char* word;
        const char* parsed;  // the list's text; null: no list
    };
    // Items may be numbers, booleans, quoted text or lists. An empty quoted item prints as
    // nothing, so [""] shows as []. A number is read from the item's start, so -2e1x gives -20. An
    // empty list, a trailing comma, a missing bracket and an unquoted word are refused, and so is
    // [[[1],2],3].
    const Case cases[] = {
        {R"([1,true,"a b",[2,3]])", "[1,true,a b,[2,3]]"},
        {"[ 1.5 , false ]", "[1.5,false]"},
        {"[[1,2],3]", "[[1,2],3]"},
        {"[[1,[2,3]],4]", "[[1,[2,3]],4]"},
        {"[[[1],2],3]", nullptr},
        {R"([""])", "[]"},
        {R"(["a])", nullptr},
        {"[-2e1x]", "[-20]"},
        {"[]", nullptr},
        {"[1,]", nullptr},
        {"1,2", nullptr},
        {"[word]", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Dynamic list = ConsoleUtil::parseArray(c.word);
        if (c.parsed) {
            ASSERT_TRUE(list.isArray());
            EXPECT_EQ(text(list), c.parsed);
        } else {
            EXPECT_TRUE(list.isNull());
        }
    }
    EXPECT_EQ(ConsoleUtil::parseArray(R"([""])").at(0), Dynamic("")) << "an empty text";
    // A single list item nests: 64 levels parse, deeper ones are refused, however deep.
    auto nested = [](int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
    EXPECT_TRUE(ConsoleUtil::parseArray(nested(64)).isArray());
    EXPECT_TRUE(ConsoleUtil::parseArray(nested(65)).isNull());
    EXPECT_TRUE(ConsoleUtil::parseArray(nested(5000)).isNull());
    // Only the exact lowercase words are booleans. Anything else gives no value instead of false.
    EXPECT_EQ(ConsoleUtil::parseBool("true"), true);
    EXPECT_EQ(ConsoleUtil::parseBool("false"), false);
    EXPECT_EQ(ConsoleUtil::parseBool("True"), std::nullopt);
    EXPECT_EQ(ConsoleUtil::parseBool("1"), std::nullopt);
}

TEST_F(ConsoleUtilTest, PropertiesWithIndicesInObjectsListsAndMaps) {
    auto group = platform::make<kestrel::KsGroup>();
    for (int i = 0; i < 3; ++i) group->add(platform::make<kestrel::KsObject>(i, 0));
    Dynamic record =
        Dynamic::anon({{"grid", Dynamic::array({Dynamic::array({1, 2}), Dynamic::array({3, 4})})},
                       {"group", Dynamic(group)}});
    struct Case {
        const char* property;
        const char* value;  // text of the result
        const char* error;  // the error written, if any
    };
    // A negative index and an unknown field give null without an error. An index past the end
    // names the holder's type. Indexing into the number 1 gives null, and the next index then
    // fails on null. A non-number or unclosed index reports the field on null.
    const Case cases[] = {
        {"grid[1][0]", "3", nullptr},
        {"grid[0]", "[1,2]", nullptr},
        {"grid[-1]", "null", nullptr},
        {"missing", "null", nullptr},
        {"grid[2]", "null", "'Array' does not have index '2' or is not an Array"},
        {"grid[0][0][0]", "null", "'null' does not have index '0' or is not an Array"},
        {"grid[x]", "null", "'null' does not have a field 'grid'"},
        {"grid[1", "null", "'null' does not have a field 'grid'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(text(ConsoleUtil::resolveProperty(record, c.property)), c.value);
        std::vector<std::string> written = errors();
        if (c.error) {
            ASSERT_EQ(written.size(), 1u);
            EXPECT_EQ(written[0], c.error);
        } else {
            EXPECT_TRUE(written.empty());
        }
    }
    // Properties also resolve through objects. An unreadable index on the group's list is reported
    // as the group class lacking the field.
    Dynamic third = ConsoleUtil::resolveProperty(Dynamic(group), "members[2]");
    EXPECT_TRUE(third == Dynamic(group->members[2]));
    EXPECT_TRUE(ConsoleUtil::resolveProperty(Dynamic(group), "members[9]").isNull());
    EXPECT_TRUE(ConsoleUtil::resolveProperty(Dynamic(group), "members[x]").isNull());
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"'Array' does not have index '9' or is not an Array",
                                        "'KsTypedGroup' does not have a field 'members'"}));
}

TEST_F(ConsoleUtilTest, PathsResolveToTheHolderOfTheirLastPart) {
    auto point = platform::make<kestrel::KsPoint>(3, 4);
    Dynamic inner = Dynamic::anon({{"c", 5}});
    std::map<std::string, Dynamic> registered{
        {"pt", Dynamic(point)},
        {"rec", Dynamic::anon({{"list", Dynamic::array({inner})}})},
    };
    struct Case {
        const char* path;
        Dynamic holder;  // null: the path does not resolve
        const char* name;
        const char* error;
    };
    // The result is the holder of the last part plus that part's name. A path of one part has an
    // empty name. An index on the last part stays in the name, as in "c[1]". A missing middle part
    // gives no result without an error. A missing first part leaves a null holder, but one more
    // part after it is an error.
    const Case cases[] = {
        {"pt.x", Dynamic(point), "x", nullptr},
        {"pt", Dynamic(point), "", nullptr},
        {"rec.list[0].c", inner, "c", nullptr},
        {"rec.list[0].c[1]", inner, "c[1]", nullptr},
        {"rec.none.c", Dynamic(), nullptr, nullptr},
        {"missing.x", Dynamic(), "x", nullptr},
        {"missing.x.y", Dynamic(), nullptr, "'null' is not a valid Object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Ref<kestrel::ResolvedVariable> found =
            ConsoleUtil::resolveObjectAndVariableFromMap(c.path, registered);
        if (c.name) {
            ASSERT_TRUE(found);
            EXPECT_TRUE(found->object == c.holder);
            EXPECT_EQ(found->variableName, c.name);
        } else {
            EXPECT_FALSE(found);
        }
        std::vector<std::string> written = errors();
        EXPECT_EQ(written.size(), c.error ? 1u : 0u);
        if (c.error && !written.empty()) {
            EXPECT_EQ(written[0], c.error);
        }
    }
    // With one part and no object, the result still exists: a null holder named "a".
    Ref<kestrel::ResolvedVariable> single = ConsoleUtil::resolveObjectAndVariable("a", Dynamic());
    ASSERT_TRUE(single);
    EXPECT_TRUE(single->object.isNull());
    EXPECT_EQ(single->variableName, "a");
    EXPECT_TRUE(errors().empty());
}

TEST_F(ConsoleUtilTest, InstancesAreMadeOnlyOfTheRequiredClassFromConvertedWords) {
    const ClassInfo* object = ClassInfo::resolve("kestrel.KsObject");
    const ClassInfo* state = ClassInfo::resolve("kestrel.KsState");
    ASSERT_TRUE(object && state);

    // Each word is converted to its constructor parameter: "10" gives 10, and "20.5px" gives the
    // number at its start.
    Dynamic sprite = ConsoleUtil::attemptToCreateInstance("kestrel.KsSprite", object,
                                                          {Dynamic("10"), Dynamic("20.5px")});
    auto made = sprite.as<kestrel::KsSprite>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->x, 10);
    EXPECT_EQ(made->y, 20.5) << "the number at the start of the word";
    EXPECT_TRUE(
        ConsoleUtil::attemptToCreateInstance("kestrel.KsState", state).as<kestrel::KsState>());
    // A null class name gives null and writes nothing.
    EXPECT_TRUE(ConsoleUtil::attemptToCreateInstance(Dynamic(), object).isNull());
    EXPECT_TRUE(errors().empty());

    const int madeBefore = consoleutiltest::Counted::made;
    struct Case {
        const char* name;
        const ClassInfo* required;
        std::vector<Dynamic> params;
        const char* error;
    };
    // The errors cover a class that is not the required one, a short name the registry cannot
    // resolve, and words the constructor cannot take.
    const Case cases[] = {
        {"test.Counted", object, {}, "test.Counted' is not a kestrel.KsObject"},
        {"kestrel.KsSprite", state, {}, "kestrel.KsSprite' is not a kestrel.KsState"},
        {"KsSprite",
         object,
         {},
         "KsSprite' is not a valid class name. Try passing the full class path. Also make sure "
         "the class is being compiled."},
        {"test.NeedsPoint",
         ClassInfo::resolve("test.NeedsPoint"),
         {Dynamic("here")},
         "test.NeedsPoint' cannot take the arguments [here]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ConsoleUtil::attemptToCreateInstance(c.name, c.required, c.params).isNull());
        EXPECT_EQ(errors(), std::vector<std::string>{c.error});
    }
    // The class is checked before any construction, so a refused Counted is never built.
    EXPECT_EQ(consoleutiltest::Counted::made, madeBefore) << "a refused class is never made";
}

TEST_F(ConsoleUtilTest, CallsRetryWithTheCountTheFunctionTakes) {
    std::vector<std::string> calls;
    // Takes at most `takes` arguments and says so through the error's count.
    auto strict = [&calls](int takes) {
        return Dynamic(platform::DynamicFunction([&calls, takes](const std::vector<Dynamic>& args) {
            if (static_cast<int>(args.size()) > takes)
                throw platform::ArgumentError("Argument count mismatch", 1063, takes);
            calls.push_back(Dynamic::array(args).toString());
            return Dynamic();
        }));
    };
    const std::vector<Dynamic> three{1, 2, 3};
    EXPECT_TRUE(ConsoleUtil::callFunction(strict(3), three));
    // strict(1) refuses three arguments and reports 1, so callFunction retries with the first
    // argument only: [1].
    EXPECT_TRUE(ConsoleUtil::callFunction(strict(1), three));
    EXPECT_EQ(calls, (std::vector<std::string>{"[1,2,3]", "[1]"}));
    EXPECT_TRUE(errors().empty());

    // A reported count above the number passed is not retried. The call returns false and writes
    // one error.
    auto wantsMore = Dynamic(platform::DynamicFunction([](const std::vector<Dynamic>&) -> Dynamic {
        throw platform::ArgumentError("Argument count mismatch on 12345", 1063, 4);
    }));
    EXPECT_FALSE(ConsoleUtil::callFunction(wantsMore, three));
    EXPECT_EQ(errors(),
              std::vector<std::string>{"Invalid number or parameters: 4 expected, 3 passed"});

    auto otherRefusal =
        Dynamic(platform::DynamicFunction([](const std::vector<Dynamic>&) -> Dynamic {
            throw platform::ArgumentError("Bad argument", 2007);
        }));
    // An ArgumentError of another kind also returns false. An ordinary Error is not caught and
    // reaches the caller.
    EXPECT_FALSE(ConsoleUtil::callFunction(otherRefusal, three));
    auto failing = Dynamic(platform::DynamicFunction(
        [](const std::vector<Dynamic>&) -> Dynamic { throw platform::Error("inside"); }));
    EXPECT_THROW(ConsoleUtil::callFunction(failing, three), platform::Error);
}

TEST_F(ConsoleUtilTest, CommandsFieldsAndTypeNames) {
    std::vector<Ref<kestrel::CommandEntry>> commands{
        platform::make<kestrel::CommandEntry>(std::vector<std::string>{"help", "h"}, Dynamic(),
                                              Dynamic(), Dynamic(), 0, -1),
        platform::make<kestrel::CommandEntry>(std::vector<std::string>{"h"}, Dynamic(), Dynamic(),
                                              Dynamic(), 0, -1)};
    // Both entries are named "h", and the earlier one in the list is returned. Names match
    // case-sensitively.
    EXPECT_EQ(ConsoleUtil::findCommand("h", commands), commands[0]) << "the first one wins";
    EXPECT_FALSE(ConsoleUtil::findCommand("Help", commands));

    const ClassInfo* leaf = ClassInfo::resolve("test.Leaf");
    using Names = std::vector<std::string>;
    // Depth 0 lists the class's own fields. Each further level adds the parent's, own fields
    // first, and a negative or too-large depth lists the whole chain.
    EXPECT_EQ(ConsoleUtil::getInstanceFieldsAdvanced(leaf, 0), (Names{"c"}));
    EXPECT_EQ(ConsoleUtil::getInstanceFieldsAdvanced(leaf, 1), (Names{"c", "b"}));
    EXPECT_EQ(ConsoleUtil::getInstanceFieldsAdvanced(leaf, 9), (Names{"c", "b", "a"}));
    EXPECT_EQ(ConsoleUtil::getInstanceFieldsAdvanced(leaf, -1), (Names{"c", "b", "a"}));
    EXPECT_EQ(ConsoleUtil::getInstanceFieldsAdvanced(ClassInfo::resolve("test.Base"), 0),
              (Names{"a"}));

    struct Case {
        Dynamic value;
        const char* type;
    };
    // Numbers, text, lists, plain records and functions get fixed names. Objects and enum values
    // get their class's short name, and a ClassInfo pointer counts as a plain "Object".
    const Case cases[] = {
        {Dynamic(), "Null"},
        {Dynamic(1), "Int"},
        {Dynamic(1.5), "Float"},
        {Dynamic(true), "Bool"},
        {Dynamic("s"), "String"},
        {Dynamic::array(), "Array"},
        {Dynamic::anon(), "Object"},
        {Dynamic(platform::DynamicFunction([](const std::vector<Dynamic>&) { return Dynamic(); })),
         "Function"},
        {Dynamic(platform::make<kestrel::KsPoint>()), "KsPoint"},
        {platform::Convert<kestrel::KsDebuggerLayout>::to(kestrel::KsDebuggerLayout::MICRO),
         "KsDebuggerLayout"},
        {Dynamic(leaf), "Object"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConsoleUtil::getTypeName(c.value), c.type) << c.type;
    // The part after the last dot of the class name. A value that is not a class gives "null".
    EXPECT_EQ(ConsoleUtil::shortClassName(Dynamic(leaf)), "Leaf");
    EXPECT_EQ(ConsoleUtil::shortClassName(Dynamic(2)), "null");
}

}  // namespace
