/*
 * Checks the numeric helpers of the runtime: toInt, which truncates doubles and wraps them into 32
 * bits; NumberParse, which reads an int or float from the start of text and ignores what follows;
 * Math rounding and NaN-aware min and max; and RuntimeRandom, a seeded generator whose output must
 * stay in range and repeat after reseeding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/runtime/Math.h"
#include "platform/runtime/NumberParse.h"
#include "platform/runtime/RuntimeRandom.h"
#include "platform/runtime/ToInt.h"

using platform::NumberParse;
using platform::toInt;

// Values are truncated toward zero and then reduced modulo 2^32 into a signed int: 2147483648
// wraps to -2147483648 and -2147483649 to 2147483647, while NaN and both infinities give 0.
TEST(ToInt, TruncatesTowardZeroAndKeepsTheLow32Bits) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        int out;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483647.0, 2147483647},
        {2147483648.0, -2147483648},  // wraps
        {4294967296.0 + 5.7, 5},      // 2^32 + 5
        {-2147483649.0, 2147483647},
        {-4294967296.0 * 3 - 1, -1},
        {1e19, static_cast<int>(
                   static_cast<unsigned>(1e19 - 4294967296.0 * std::floor(1e19 / 4294967296.0)))},
        {std::nan(""), 0},
        {inf, 0},
        {-inf, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(toInt(c.in), c.out) << c.in;
}

TEST(NumberParse, IntegersAtTheStartOfText) {
    const struct {
        const char* text;
        std::optional<int> value;
        // The hexadecimal flag defaults to false, so only the rows that set it expect a hex
        // prefix.
        bool hexadecimal = false;
    } cases[] = {
        {"42", 42},         {"  -7px", -7},       {"+3", 3}, {"0x1F", 31, true},
        {"0X1f", 31, true}, {" -0XA", -10, true}, {"0x", 0}, {"0Xg", 0},
        {"12.9", 12},       {"abc", {}},          {"", {}},  {"-", {}},
        {"4294967297", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberParse::parseInt(c.text), c.value) << c.text;
        EXPECT_EQ(NumberParse::isHexadecimal(c.text), c.hexadecimal) << c.text;
    }
}

TEST(NumberParse, FloatsAtTheStartOfText) {
    EXPECT_EQ(NumberParse::parseFloat("2.5e1px"), 25.0);
    EXPECT_EQ(NumberParse::parseFloat(" -.5"), -0.5);
    // 2.5e1 is 25, and reading stops at the first character that cannot continue the number.
    EXPECT_EQ(NumberParse::parseFloat("3e"), 3.0);  // an exponent without digits is not taken
    EXPECT_EQ(NumberParse::parseFloat("1e999"), std::numeric_limits<double>::infinity());
    // Text that starts with no number, or with only a dot, gives NaN.
    EXPECT_TRUE(std::isnan(NumberParse::parseFloat("x1")));
    EXPECT_TRUE(std::isnan(NumberParse::parseFloat(".")));
}

TEST(Math, RoundingGivesIntsHalfUp) {
    EXPECT_EQ(platform::Math::round(2.5), 3);
    // Halves round up toward positive infinity, so -2.5 gives -2.
    EXPECT_EQ(platform::Math::round(-2.5), -2);
    EXPECT_EQ(platform::Math::floor(-0.1), -1);
    EXPECT_EQ(platform::Math::ceil(0.1), 1);
    EXPECT_TRUE(std::isnan(platform::Math::min(1, platform::Math::NaN)));
    EXPECT_TRUE(std::isnan(platform::Math::max(platform::Math::NaN, 1)));
}

TEST(RuntimeRandom, StaysInRangeAndRepeatsWithASeed) {
    // Seeding with 7 fixes the sequence, so after reseeding the first draw repeats.
    platform::RuntimeRandom::seed(7);
    double first = platform::RuntimeRandom::random();
    for (int i = 0; i < 1000; ++i) {
        double r = platform::RuntimeRandom::random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        int n = platform::RuntimeRandom::randomInt(3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
    }
    // A range of zero gives 0.
    EXPECT_EQ(platform::RuntimeRandom::randomInt(0), 0);
    platform::RuntimeRandom::seed(7);
    EXPECT_EQ(platform::RuntimeRandom::random(), first);
}
