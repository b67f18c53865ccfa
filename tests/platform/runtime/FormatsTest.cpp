/*
 * Checks the text formats of the runtime: Regex matching with capture groups, replacing and
 * splitting; Json parsing into Dynamic values and stringifying them back; and Xml parsing of
 * elements, attributes and text. Each reader throws platform::Error on text it cannot take, and
 * Regex methods that read the last match throw when there is none.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Error.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/Xml.h"

using platform::Dynamic;
using platform::Regex;

TEST(Regex, MatchesAndReportsGroups) {
    // The "i" flag lets [a-z]+ match "Walk"; group 3 is optional and took no part, so it reads as
    // empty.
    Regex frame("^([a-z]+)_(\\d+)(x)?$", "i");
    ASSERT_TRUE(frame.match("Walk_012"));
    EXPECT_EQ(frame.matched(1), "Walk");
    EXPECT_EQ(frame.matched(2), "012");
    EXPECT_EQ(frame.matched(3), "");  // took no part
    EXPECT_THROW(frame.matched(9), platform::Error);
    EXPECT_FALSE(frame.match("walk-1"));
    // After a failed match every group read throws, group 0 included, since only the last match's
    // state is kept.
    EXPECT_THROW(frame.matched(0), platform::Error);

    Regex word("b+");
    // Searching starts at index 4, the space, so the first "b" run found is "bbb" at index 6,
    // length 3; the left part is everything before 6 and the right part everything after 9.
    ASSERT_TRUE(word.matchSub("abba abbba", 4));
    EXPECT_EQ(word.matchedPos(), (std::pair<int, int>{6, 3}));
    EXPECT_EQ(word.matchedLeft(), "abba a");
    EXPECT_EQ(word.matchedRight(), "a");
    EXPECT_THROW(Regex("(unclosed"), platform::Error);
}

TEST(Regex, ReplacesAndSplitsFirstOrAll) {
    // Without "g" only the first match is replaced; "$1" inserts group 1 and "$$" a literal "$".
    EXPECT_EQ(Regex("(\\w+)@").replace("a@ b@", "<$1>$$"), "<a>$ b@");
    EXPECT_EQ(Regex("(\\w+)@", "g").replace("a@ b@", "<$1>"), "<a> <b>");
    // "x*" matches the empty string before each of the three letters and at the end, giving four
    // dashes.
    EXPECT_EQ(Regex("x*", "g").replace("abc", "-"), "-a-b-c-");
    EXPECT_EQ(Regex("\\s*,\\s*", "g").split("1, 2 ,3"), (std::vector<std::string>{"1", "2", "3"}));
    // Without "g" split cuts only at the first match, leaving two parts.
    EXPECT_EQ(Regex(",").split("1,2,3"), (std::vector<std::string>{"1", "2,3"}));
    EXPECT_EQ(Regex("", "g").split("h\xC3\xA9"),
              (std::vector<std::string>{"h", "\xC3\xA9"}));  // whole characters
}

TEST(Json, ParsesIntoDynamicValuesInFieldOrder) {
    Dynamic v = platform::Json::parse(
        R"({"frames": {"b.png": {"x": 1, "w": 2.5}, "a.png": null}, "big": 3000000000, "ok": true})");
    EXPECT_EQ(v.fieldNames(), (std::vector<std::string>{"frames", "big", "ok"}));
    EXPECT_EQ(v.field("frames").fieldNames(), (std::vector<std::string>{"b.png", "a.png"}));
    EXPECT_TRUE(v.field("frames").field("b.png").field("x").isInt());
    // 3000000000 does not fit a 32-bit int, so it is stored as a float, while 1 stays an int.
    EXPECT_TRUE(v.field("big").isFloat());
    EXPECT_EQ(platform::Json::stringify(v.field("frames")),
              R"({"b.png":{"x":1,"w":2.5},"a.png":null})");
    EXPECT_THROW(platform::Json::parse("{\"a\": [1, 2"), platform::Error);
    // A hundred thousand nested brackets are refused with an Error as well.
    EXPECT_THROW(platform::Json::parse(std::string(100000, '[')), platform::Error);
}

// A name given twice keeps its first place and takes its last value, in a small object as in
// one of many fields.
TEST(Json, ARepeatedNameKeepsItsFirstPlaceAndItsLastValue) {
    // Twenty fields f0 to f19, with f5 first given as 0 and repeated as 5 at the end; the written
    // form has f5 back in its sixth place with value 5.
    std::string manyRead = "{", manyWritten = "{";
    for (int i = 0; i < 20; ++i) {
        const std::string name = "\"f" + std::to_string(i) + "\":";
        manyRead += name + (i == 5 ? "0" : std::to_string(i)) + ",";
        manyWritten += name + std::to_string(i) + (i < 19 ? "," : "}");
    }
    manyRead += "\"f5\":5}";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {R"({"a":{"x":1},"a":[2]})", R"({"a":[2]})"},
        {manyRead, manyWritten},
    };
    for (const auto& [read, written] : cases)
        EXPECT_EQ(platform::Json::stringify(platform::Json::parse(read)), written) << read;
}

TEST(Json, RefusesValuesThatContainThemselves) {
    // Pushing the array into itself makes a value that contains itself, so stringify has to detect
    // the loop.
    Dynamic loop = Dynamic::array();
    loop.push(loop);
    EXPECT_THROW(platform::Json::stringify(loop), platform::Error);
    loop.setAt(0, nullptr);  // break the cycle so the array is freed
}

TEST(Xml, ReadsElementsAttributesAndText) {
    auto doc = platform::Xml::parse(
        R"(<TextureAtlas imagePath="sheet.png"><SubTexture name="a" x="1"/><!-- c --><SubTexture name="b"/><note>hi &amp; bye</note></TextureAtlas>)");
    platform::Xml atlas = doc.firstElement();
    EXPECT_EQ(atlas.name(), "TextureAtlas");
    EXPECT_EQ(atlas.attribute("imagePath"), "sheet.png");
    auto subs = atlas.elementsNamed("SubTexture");
    ASSERT_EQ(subs.size(), 2u);
    // The two-argument attribute returns the given default only when the attribute is absent.
    EXPECT_EQ(subs[0].attribute("x", "0"), "1");
    EXPECT_EQ(subs[1].attribute("x", "0"), "0");
    EXPECT_FALSE(subs[1].hasAttribute("x"));
    EXPECT_EQ(atlas.elements().size(), 3u);
    // The entity &amp; is decoded in the element's text.
    EXPECT_EQ(atlas.firstElement("note").text(), "hi & bye");
    EXPECT_TRUE(atlas.firstElement("none").isNull());
    // A closing tag that does not match the open element makes parsing throw.
    EXPECT_THROW(platform::Xml::parse("<a><b></a>"), platform::Error);
}
