/*
 * Checks that Date reads "YYYY-MM-DD hh:mm:ss" text, or either half alone, as local time and
 * writes it back in the same 19-character form. Fields past their range carry into the next unit,
 * while text of the wrong shape or with an out-of-range field throws std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime/Date.h"

using platform::Date;
using platform::make;

TEST(Date, TextRoundTripsInLocalTime) {
    auto date = Date::fromString("2026-07-04 09:05:07");
    EXPECT_EQ(date->toString(), "2026-07-04 09:05:07");
    EXPECT_EQ(date->getFullYear(), 2026);
    // Months count from zero, so July reads as 6.
    EXPECT_EQ(date->getMonth(), 6);
    EXPECT_EQ(date->getDate(), 4);
    EXPECT_EQ(date->getDay(), 6);  // a Saturday
    EXPECT_EQ(date->getHours(), 9);
    EXPECT_EQ(date->getMinutes(), 5);
    EXPECT_EQ(date->getSeconds(), 7);
    // The millisecond time read back through fromTime must give the same text, so no field is lost
    // on the way.
    EXPECT_EQ(Date::fromTime(date->getTime())->toString(), date->toString());
}

TEST(Date, ShortFormsAndCarryOver) {
    EXPECT_EQ(Date::fromString("1999-12-31")->toString(), "1999-12-31 00:00:00");
    // Only the characters from index 11 on, the time part, are compared.
    EXPECT_EQ(Date::fromString("23:59:58")->toString().substr(11), "23:59:58");
    // With zero-based months, month 12 is one past December and carries into January of the next
    // year.
    EXPECT_EQ(make<Date>(2025, 12, 1, 0, 0, 0)->toString(), "2026-01-01 00:00:00");
    // February 2026 has 28 days, so day 31 runs three days over into March 3.
    EXPECT_EQ(Date::fromString("2026-02-31")->toString(), "2026-03-03 00:00:00");
    EXPECT_EQ(Date::fromString("0999-01-02 03:04:05")->toString(), "0999-01-02 03:04:05");
}

TEST(Date, MalformedTextIsRejected) {
    // A day or month of zero, hour 24 or minute 60 is refused, though day 31 of February carries,
    // and a trailing space or a missing seconds field also fails.
    for (const char* text : {"", "2026-07-04 09:05:0x", "2026/07/04 09:05:07", "2026-07-04 09:05",
                             "2026-07-04 09:05:07 ", "2026-13-01 00:00:00", "2026-00-10",
                             "2026-01-01 24:00:00", "2026-01-00 10:00:00", "12:60:00"}) {
        EXPECT_THROW(Date::fromString(text), std::invalid_argument) << text;
    }
}

TEST(Date, NowIsCurrent) {
    auto before = Date::now()->getTime();
    EXPECT_GT(before, 1.6e12);  // after 2020
    // 19 is the length of the fixed "YYYY-MM-DD hh:mm:ss" form.
    EXPECT_EQ(Date::now()->toString().size(), 19u);
}
