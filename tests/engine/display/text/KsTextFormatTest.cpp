/*
 * Checks how a KsText turns markup and added format ranges into per-character colours. applyMarkup
 * and addFormat only edit the sprite's sorted _formatRanges list and set _regen. calcFrame then
 * applies those ranges to the text field, which is why most tests call it before reading colours
 * through colourAt. removeFormat matches ranges by format object and an optional span, and
 * clearFormats drops them all. Characters outside every range keep the text's own format, white
 * (0xFFFFFF) by default.
 */
#include <string>
#include <vector>

#include "TextWorld.h"
#include "engine/display/text/KsTextFormat.h"
#include "engine/display/text/KsTextFormatMarkerPair.h"
#include "engine/display/text/KsTextFormatRange.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFormat.h"

namespace texttest {
namespace {

using kestrel::KsText;
using kestrel::KsTextFormat;
using kestrel::KsTextFormatMarkerPair;
using platform::Ref;

constexpr int GREEN = 0x00FF00;
constexpr int BLUE = 0x0000FF;

// Only the colour and the border colour are set; the two middle arguments stay unset, so fonts and
// styles come from the text.
Ref<KsTextFormat> colourFormat(int colour, int border = 0) {
    return platform::make<KsTextFormat>(colour, std::nullopt, std::nullopt, border);
}

// The text colour the field gives character i.
int colourAt(KsText& sprite, int i) {
    // Reads a one-character span [i, i + 1), so it reports exactly one character. An unset colour
    // gives -1, which never equals a real colour, so the assertion fails instead of passing by
    // accident.
    return sprite.textField->getTextFormat(i, i + 1)->color.value_or(-1);
}

// Keeps the stored order, so comparing the result also checks that the ranges are sorted.
std::vector<std::pair<int, int>> ranges(const KsText& sprite) {
    std::vector<std::pair<int, int>> out;
    for (const auto& item : sprite._formatRanges)
        out.emplace_back(item->range->start, item->range->end);
    return out;
}

// ---------------------------------------------------------------- markup

struct MarkupCase {
    const char* name;
    const char* input;
    // Each marker becomes its own rule with the same green format, in this order.
    std::vector<std::string> markers;
    const char* text;
    // An end of -1 means the range was opened and never closed.
    std::vector<std::pair<int, int>> ranges;  // in the order of the rules' spans
};

class Markup : public TextWorld, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(Markup, MarkersBecomeRangesAndLeaveTheText) {
    const MarkupCase& c = GetParam();
    const Ref<KsText> sprite = text(200, "before");
    // Cases that expect no ranges show that applyMarkup drops this range along with the old text.
    sprite->addFormat(colourFormat(BLUE), 0, 2);  // cleared by the markup
    std::vector<Ref<KsTextFormatMarkerPair>> rules;
    for (const std::string& marker : c.markers) {
        rules.push_back(platform::make<KsTextFormatMarkerPair>(colourFormat(GREEN), marker));
    }
    sprite->applyMarkup(c.input, rules);
    EXPECT_EQ(sprite->get_text(), c.text);
    // The sprite keeps ranges sorted by start. A stable sort keeps ranges with the same start in
    // rule order, e.g. "|a~b|c~" gives (0,2) from "|" and (1,3) from "~", which are already in
    // that order.
    auto expected = c.ranges;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(ranges(*sprite), expected);
    // Positions count characters of the stripped text, so each bound must lie within it. The -1 of
    // an unclosed range passes too.
    for (const auto& item : sprite->_formatRanges) {
        const int length = static_cast<int>(std::string(c.text).size());
        EXPECT_LE(item->range->start, length);
        EXPECT_LE(item->range->end, length);
    }
}

// Trace of ClosedPair: "a|bc|d" loses its marker at index 1, so 'b' moves to 1 and the closing
// marker comes after 'c', making the range (1,3) over "bc". A marker of two characters such as
// "<<" is stripped and counted the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases, Markup,
    ::testing::Values(
        MarkupCase{"ClosedPair", "a|bc|d", {"|"}, "abcd", {{1, 3}}},
        MarkupCase{"NeverClosed", "ab|cd", {"|"}, "abcd", {{2, -1}}},
        MarkupCase{"NoMarkerInText", "plain", {"|"}, "plain", {}},
        MarkupCase{"TwoRulesOverlapping", "|a~b|c~", {"|", "~"}, "abc", {{0, 2}, {1, 3}}},
        MarkupCase{"TwoPairsOneRule", "|a|b|c|", {"|"}, "abc", {{0, 1}, {2, 3}}},
        MarkupCase{"LongMarker", "a<<bc<<d", {"<<"}, "abcd", {{1, 3}}},
        MarkupCase{"LongMarkerNeverClosed", "ab<<cd", {"<<"}, "abcd", {{2, -1}}},
        MarkupCase{"LongAndShortMarkers", "**a|b**c|", {"**", "|"}, "abc", {{0, 2}, {1, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWorld, MarkupWithoutRulesChangesNothing) {
    const Ref<KsText> sprite = text(200, "keep");
    sprite->addFormat(colourFormat(BLUE), 0, 2);
    // With an empty rule list, neither the text nor the existing range changes; the markup string
    // is not applied at all.
    sprite->applyMarkup("a|b|", {});
    EXPECT_EQ(sprite->get_text(), "keep");
    EXPECT_EQ(ranges(*sprite).size(), 1u);
}

TEST_F(TextWorld, MarkupColoursTheMarkedCharacters) {
    const Ref<KsText> sprite = text(200, "");
    sprite->applyMarkup("a|bc|d",
                        {platform::make<KsTextFormatMarkerPair>(colourFormat(GREEN), "|")});
    sprite->calcFrame();
    // The range (1,3) has an exclusive end, so 'd' at index 3 keeps the default white.
    EXPECT_EQ(colourAt(*sprite, 0), 0xFFFFFF);
    EXPECT_EQ(colourAt(*sprite, 1), GREEN);
    EXPECT_EQ(colourAt(*sprite, 2), GREEN);
    EXPECT_EQ(colourAt(*sprite, 3), 0xFFFFFF);
}

// ---------------------------------------------------------------- format ranges

TEST_F(TextWorld, RangesStaySortedAndLaterOnesWinWhereTheyOverlap) {
    const Ref<KsText> sprite = text(200, "abcdef");
    // BLUE is added first but sorts after GREEN, because ranges are ordered by start and not by
    // when they were added.
    sprite->addFormat(colourFormat(BLUE), 2, 6);
    sprite->addFormat(colourFormat(GREEN), 0, 3);
    EXPECT_EQ(ranges(*sprite), (std::vector<std::pair<int, int>>{{0, 3}, {2, 6}}));
    EXPECT_TRUE(sprite->_regen);
    sprite->calcFrame();
    EXPECT_EQ(colourAt(*sprite, 1), GREEN);
    // Index 2 lies in both ranges and takes BLUE, the colour of the range that comes later in
    // sorted order, even though GREEN was added after it.
    EXPECT_EQ(colourAt(*sprite, 2), BLUE);
    EXPECT_EQ(colourAt(*sprite, 5), BLUE);
}

// A null format (a call by name with its arguments left out) adds no range, so the next redraw
// has nothing to step over and the ranges already there keep their colours.
TEST_F(TextWorld, NullFormatAddsNoRange) {
    const Ref<KsText> sprite = text(200, "abcdef");
    sprite->addFormat(colourFormat(GREEN), 0, 2);
    sprite->addFormat(nullptr);
    sprite->addFormat(nullptr, 1, 4);
    EXPECT_EQ(ranges(*sprite), (std::vector<std::pair<int, int>>{{0, 2}}));
    sprite->calcFrame();
    EXPECT_EQ(colourAt(*sprite, 1), GREEN);
    // Index 3 lies inside the null call's span 1..4, yet it keeps the default white.
    EXPECT_EQ(colourAt(*sprite, 3), 0xFFFFFF);
}

TEST_F(TextWorld, RangeReachingPastTheTextIsCutAndOneStartingPastItIsSkipped) {
    const Ref<KsText> sprite = text(200, "abcdef");
    sprite->addFormat(colourFormat(GREEN), 4, 40);
    sprite->addFormat(colourFormat(BLUE), 10, 12);
    // While the text is "abc", both ranges start at or past its end, so neither is applied and
    // nothing is coloured.
    sprite->set_text("abc");  // both ranges now start beyond the text
    sprite->calcFrame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(colourAt(*sprite, i), 0xFFFFFF);
    // The ranges are kept while the text is short. When the text is long again, 4..40 is cut to
    // the six characters and colours 4 and 5, while 10..12 still starts beyond the text and is
    // skipped.
    sprite->set_text("abcdef");
    sprite->calcFrame();
    EXPECT_EQ(colourAt(*sprite, 3), 0xFFFFFF);
    EXPECT_EQ(colourAt(*sprite, 4), GREEN);
    EXPECT_EQ(colourAt(*sprite, 5), GREEN);
}

TEST_F(TextWorld, BorderPassColoursSpansWithTheirBorderColour) {
    const Ref<KsText> sprite = text(200, "abcdef");
    // Only the low 24 bits show up in the field; the 0xFF alpha byte is dropped, so character 0
    // reads 0x112233.
    sprite->borderColor = 0xFF112233;
    sprite->addFormat(colourFormat(GREEN, BLUE), 1, 3);
    // The border pass paints the whole text in the sprite's border colour and each span in its
    // format's border colour (BLUE here). The normal pass then restores the text colour and the
    // span colour.
    sprite->applyFormats(sprite->_formatAdjusted, true);
    EXPECT_EQ(colourAt(*sprite, 0), 0x112233);
    EXPECT_EQ(colourAt(*sprite, 1), BLUE);
    sprite->applyFormats(sprite->_formatAdjusted, false);
    EXPECT_EQ(colourAt(*sprite, 0), 0xFFFFFF);
    EXPECT_EQ(colourAt(*sprite, 1), GREEN);
}

struct RemoveCase {
    const char* name;
    std::optional<int> start;
    std::optional<int> end;
    // The ranges expected to remain, sorted by start.
    std::vector<std::pair<int, int>> left;
};

class RemoveFormat : public TextWorld, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveFormat, RemovesTheRangesOfThatFormatOnly) {
    const Ref<KsText> sprite = text(200, "abcdefghijkl");
    const Ref<KsTextFormat> repeated = colourFormat(GREEN);
    // The two formats are equal but are different objects, so removal matches by object, not by
    // value.
    const Ref<KsTextFormat> other = colourFormat(GREEN);  // equal, but another object
    sprite->addFormat(repeated, 0, 2);
    sprite->addFormat(repeated, 4, 6);
    sprite->addFormat(repeated, 8, 10);
    sprite->addFormat(other, 5, 7);
    // calcFrame clears _regen, so the later check proves removeFormat itself sets it again.
    sprite->calcFrame();
    sprite->removeFormat(repeated, GetParam().start, GetParam().end);
    EXPECT_EQ(ranges(*sprite), GetParam().left);
    EXPECT_TRUE(sprite->_regen);
}

// Before removal, the sorted ranges are (0,2), (4,6), (5,7) and (8,10). A start given without an
// end removes the same ranges as no span at all. A span removes the repeated format's ranges that
// overlap it or merely touch it: 6..7 removes (4,6), and 2..4 removes both (0,2) and (4,6). (5,7)
// always stays because it belongs to the other object.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveFormat,
    ::testing::Values(RemoveCase{"All", std::nullopt, std::nullopt, {{5, 7}}},
                      RemoveCase{"OnlyStartGivenRemovesAll", 5, std::nullopt, {{5, 7}}},
                      RemoveCase{"OverlappingOne", 6, 7, {{0, 2}, {5, 7}, {8, 10}}},
                      RemoveCase{"TouchingTwo", 2, 4, {{5, 7}, {8, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWorld, ClearFormatsRestoresTheWholeTextFormat) {
    const Ref<KsText> sprite = text(200, "abc");
    sprite->addFormat(colourFormat(GREEN), 0, 3);
    sprite->calcFrame();
    // After clearFormats the list is empty, and the next calcFrame puts the text's own format back
    // on every character.
    sprite->clearFormats();
    EXPECT_TRUE(sprite->_formatRanges.empty());
    sprite->calcFrame();
    EXPECT_EQ(colourAt(*sprite, 1), 0xFFFFFF);
}

TEST_F(TextWorld, FormatLeavesUnsetPropertiesToTheText) {
    const Ref<KsTextFormat> format = platform::make<KsTextFormat>(std::nullopt, true);
    // An unset border colour reads as 0.
    EXPECT_EQ(format->borderColor, 0);
    EXPECT_FALSE(format->format->color.has_value());
    EXPECT_FALSE(format->format->font.has_value());
    EXPECT_EQ(format->format->bold, true);

    const Ref<KsText> sprite = text(200, "abc");
    sprite->set_color(BLUE);
    sprite->addFormat(format, 0, 1);
    sprite->calcFrame();
    const Ref<platform::TextFormat> first = sprite->textField->getTextFormat(0, 1);
    // The colour comes from the text (BLUE) because the format leaves it unset; only bold comes
    // from the range, and index 1, outside it, is not bold.
    EXPECT_EQ(first->color, BLUE);
    EXPECT_EQ(first->bold, true);
    EXPECT_EQ(sprite->textField->getTextFormat(1, 2)->bold, false);
}

}  // namespace
}  // namespace texttest
