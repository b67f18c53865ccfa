/*
 * Checks KsStringUtil's text helpers: time, tick, money and byte formatting, HTML wrapping, digit
 * filtering, list and map joining, domain extraction, class-name comparison, number-list parsing
 * and tile-grid CSV output from arrays, pixel functions and bitmaps. Most tests are tables of
 * inputs and expected strings, and each failure message includes the input. The LabelValuePair
 * tests check how debug-string pairs are pooled and reused. Hooks in KsEngineHooks are set for a
 * single check and reset to nullptr so later tests see no hook.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/math/KsPoint.h"
#include "engine/math/KsEngineHooks.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"

using kestrel::KsEngineHooks;
using kestrel::KsPoint;
using kestrel::KsStringUtil;
using kestrel::LabelValuePair;
using platform::Dynamic;

// formatTime writes minutes and two-digit seconds, plus hundredths when showMS is set. Hundredths
// are cut off rather than rounded, so 1.999 gives "0:01.99", while 1.15 must not drift to ".14".
// 125.5 s is 2 minutes and 5.5 s, so it prints "2:05.50".
TEST(StringUtil, TimeAndTicks) {
    struct Case {
        double seconds;
        bool showMS;
        const char* text;
    } cases[] = {
        {125.5, true, "2:05.50"}, {59, false, "0:59"},     {9.05, true, "0:09.05"},
        {600, false, "10:00"},    {1.15, true, "0:01.15"}, {1.999, true, "0:01.99"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KsStringUtil::formatTime(c.seconds, c.showMS), c.text) << c.seconds;
    }
    // formatTicks formats the distance between its two tick values in seconds: both orders give
    // 1500, which prints as "1.5s".
    EXPECT_EQ(KsStringUtil::formatTicks(500, 2000), "1.5s");
    EXPECT_EQ(KsStringUtil::formatTicks(2000, 500), "1.5s");
}

// Groups of three digits are split by commas and the decimal mark is a point when english is true;
// both marks swap otherwise. Amounts below 1 have no leading zero (0.25 gives ".25"), cents are
// cut off (1.999 gives "1.99") and a minus sign is kept.
TEST(StringUtil, Money) {
    struct Case {
        double amount;
        bool showDecimal, english;
        const char* text;
    } cases[] = {
        {1234567.891, true, true, "1,234,567.89"},
        {1234567.891, true, false, "1.234.567,89"},
        {1.05, true, true, "1.05"},
        {0.25, true, true, ".25"},
        {0, true, true, ".00"},
        {1000, true, true, "1,000.00"},
        {1000, false, false, "1.000"},
        {0.05, true, true, ".05"},
        {1.15, true, true, "1.15"},
        {1.999, true, true, "1.99"},
        {1000005, false, true, "1,000,005"},
        {-12.5, true, true, "-12.50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KsStringUtil::formatMoney(c.amount, c.showDecimal, c.english), c.text)
            << c.amount;
    }
}

// Each unit step divides by 1024: 1536 gives "1.5kB" and anything under 1024 stays in "Bytes".
// 2048 times 1024 to the fifth stays "2048PB", so PB is the largest unit. With one decimal,
// 1000000 / 1024 = 976.5625 prints as "976.6kB".
TEST(StringUtil, Bytes) {
    EXPECT_EQ(KsStringUtil::formatBytes(1024), "1kB");
    EXPECT_EQ(KsStringUtil::formatBytes(1536), "1.5kB");
    EXPECT_EQ(KsStringUtil::formatBytes(100), "100Bytes");
    EXPECT_EQ(KsStringUtil::formatBytes(2048 * std::pow(1024.0, 5)), "2048PB");
    EXPECT_EQ(KsStringUtil::formatBytes(1000000, 1), "976.6kB");
}

// The defaults are size 12 and colour FFFFFF, and the bold, italic and underline flags nest b
// inside i inside u. filterDigits drops '-' and '.', formatArray writes a null item as "null" and
// a null list as "", and formatStringMap lists only the keys.
TEST(StringUtil, HtmlDigitsListsAndMaps) {
    EXPECT_EQ(KsStringUtil::htmlFormat("hi"), "<font size='12' color='#FFFFFF'>hi</font>");
    EXPECT_EQ(KsStringUtil::htmlFormat("hi", 10, "FF0000", true, true, true),
              "<u><i><b><font size='10' color='#FF0000'>hi</font></b></i></u>");
    EXPECT_EQ(KsStringUtil::filterDigits("a1b2-3.4"), "1234");
    std::vector<Dynamic> items{1, 2.5, "x", nullptr, true};
    EXPECT_EQ(KsStringUtil::formatArray(&items), "1, 2.5, x, null, true");
    EXPECT_EQ(KsStringUtil::formatArray(nullptr), "");
    std::map<std::string, int> map{{"a", 1}, {"b", 2}};
    EXPECT_EQ(KsStringUtil::formatStringMap(map), "a, b");
}

// getDomain strips the scheme, port, path and all but the last two host labels, keeps "localhost",
// returns "local" for a file URL and also handles input with no scheme.
TEST(StringUtil, Domain) {
    struct Case {
        const char* url;
        const char* host;
    } cases[] = {
        {"https://www.games.example.com:8080/play/index.html", "example.com"},
        {"http://sub.example.org/x", "example.org"},
        {"http://localhost:3000/x", "localhost"},
        {"file:///home/user/game", "local"},
        {"ab.games.example.net/path", "example.net"},
        {"https://www.example.com", "example.com"},
    };
    for (const Case& c : cases) EXPECT_EQ(KsStringUtil::getDomain(c.url), c.host) << c.url;
}

namespace outer {
// Shares its unqualified name with other::Thing below, so only the namespace tells the two apart.
struct Thing : platform::Object {};
}  // namespace outer
namespace other {
struct Thing : platform::Object {};
}  // namespace other

// By default the names are compared without their namespace, so the two Things match; passing
// false compares full names. Two empty Dynamics count as the same class.
TEST(StringUtil, SameClassName) {
    auto a = platform::make<outer::Thing>();
    auto b = platform::make<other::Thing>();
    EXPECT_TRUE(KsStringUtil::sameClassName(a, b));
    EXPECT_FALSE(KsStringUtil::sameClassName(a, b, false));
    EXPECT_FALSE(KsStringUtil::sameClassName(a, platform::make<KsPoint>()));
    EXPECT_TRUE(KsStringUtil::sameClassName(Dynamic(), Dynamic()));
}

// An empty string and nullopt both give no list. An entry that does not parse becomes 0 in an int
// list and NaN in a float list, and spaces and minus signs are accepted.
TEST(StringUtil, NumberLists) {
    EXPECT_FALSE(KsStringUtil::toIntArray(std::string()).has_value());
    EXPECT_FALSE(KsStringUtil::toIntArray(std::nullopt).has_value());
    EXPECT_EQ(*KsStringUtil::toIntArray(std::string("1,x,3")), (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(*KsStringUtil::toIntArray(std::string(" 4, -5")), (std::vector<int>{4, -5}));
    auto floats = *KsStringUtil::toFloatArray(std::string("1.5,x, 2"));
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_EQ(floats[0], 1.5);
    EXPECT_TRUE(std::isnan(floats[1]));
    EXPECT_EQ(floats[2], 2);
}

TEST(StringUtil, TileGridText) {
    // The flat list is cut into rows of the given width. With invert set, {0, 1, 5} yields only
    // the inverted first row "1, 0" and no second row, and a width of 0 gives "".
    EXPECT_EQ(KsStringUtil::arrayToCSV({1, 0, 2, 3}, 2), "1, 0\n2, 3");
    EXPECT_EQ(KsStringUtil::arrayToCSV({0, 1, 5}, 2, true), "1, 0");
    EXPECT_EQ(KsStringUtil::arrayToCSV({1, 2}, 0), "");

    // A black and a white pixel, 2 x 1.
    auto pixels = [](int x, int) { return x == 0 ? 0xFF000000 : 0xFFFFFFFF; };
    // A black pixel is written as 1 and a white pixel as 0, invert swaps them, and scale 2 repeats
    // each pixel twice across and each row twice down.
    EXPECT_EQ(KsStringUtil::pixelsToCSV(2, 1, pixels), "1, 0");
    EXPECT_EQ(KsStringUtil::pixelsToCSV(2, 1, pixels, true), "0, 1");
    EXPECT_EQ(KsStringUtil::pixelsToCSV(2, 1, pixels, false, 2), "1, 1, 0, 0\n1, 1, 0, 0");
    std::vector<int> colorMap{static_cast<int>(0xFFFFFFFF), 0x123456};
    // With a colour map, white is written as 0, the index of its entry in the map, and black,
    // which is absent from the map, is written as -1.
    EXPECT_EQ(KsStringUtil::pixelsToCSV(2, 1, pixels, false, 1, &colorMap), "-1, 0");
    EXPECT_EQ(colorMap[0], 0xFFFFFF);  // reduced to 24 bits in place
}

// bitmapToCSV uses the same black-is-1 mapping as pixelsToCSV. imageToCSV returns "" when no
// bitmap is found, and with the assetBitmap hook set, the 1x2 black asset becomes two rows of "1".
TEST(StringUtil, TileGridFromBitmaps) {
    auto bitmap = platform::make<platform::BitmapData>(2, 1, false, 0xFFFFFFFF);
    bitmap->setPixel(0, 0, 0x000000);
    EXPECT_EQ(KsStringUtil::bitmapToCSV(bitmap), "1, 0");
    EXPECT_EQ(KsStringUtil::bitmapToCSV(bitmap, true), "0, 1");
    EXPECT_EQ(KsStringUtil::imageToCSV("missing"), "");
    KsEngineHooks::assetBitmap = [](const std::string& id) {
        return id == "assets/map.png" ? platform::make<platform::BitmapData>(1, 2, false, 0)
                                      : platform::Ref<platform::BitmapData>();
    };
    EXPECT_EQ(KsStringUtil::imageToCSV("assets/map.png"), "1\n1");
    KsEngineHooks::assetBitmap = nullptr;
}

// Pairs are joined by " | " inside parentheses, large integers print in full, and a nested object
// prints its own pairs. With the default precision 2.00049 prints as "2".
TEST(StringUtil, DebugStringRoundsNumbersAndReturnsPairs) {
    EXPECT_EQ(KsStringUtil::getDebugString({LabelValuePair::weak("visible", true)}),
              "(visible: true)");
    auto point = platform::make<KsPoint>(1, 2);
    auto describe = [&] {
        return KsStringUtil::getDebugString(
            {LabelValuePair::weak("n", 3000000), LabelValuePair::weak("f", 2.00049),
             LabelValuePair::weak("s", "text"), LabelValuePair::weak("p", point)});
    };
    EXPECT_EQ(describe(), "(n: 3000000 | f: 2 | s: text | p: (x: 1 | y: 2))");
    // Calling describe again leaves the pool length unchanged, which shows that the pairs from
    // each call go back to the pool and are reused.
    int pooled = LabelValuePair::_pool().get_length();  // warmed up now
    describe();
    EXPECT_EQ(LabelValuePair::_pool().get_length(), pooled);

    // With a precision of 1, 2.25 is rounded to "2.3".
    KsEngineHooks::debugPrecision = [] { return 1; };
    EXPECT_EQ(KsStringUtil::getDebugString({LabelValuePair::weak("f", 2.25)}), "(f: 2.3)");
    KsEngineHooks::debugPrecision = nullptr;
}

// put() clears the pair's label and value. Calling it twice still leaves a single pool entry, and
// the next weak() call hands back that same object.
TEST(LabelValuePair, PoolReusesClearedPairs) {
    LabelValuePair::_pool().clear();
    auto pair = LabelValuePair::weak("x", 1);
    EXPECT_EQ(pair->label, "x");
    EXPECT_EQ(pair->value, Dynamic(1));
    pair->put();
    pair->put();
    EXPECT_EQ(LabelValuePair::_pool().get_length(), 1);
    EXPECT_EQ(pair->label, "");
    EXPECT_TRUE(pair->value.isNull());
    EXPECT_EQ(LabelValuePair::weak("y", 2), pair);
}
