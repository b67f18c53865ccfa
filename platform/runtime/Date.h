#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Ref.h"

namespace platform {

// A point in time, kept as milliseconds since the epoch and shown in local time.
// Months count from 0 (January) and days of the month from 1.
class Date : public Object {
public:
    // Local date and time; out-of-range parts carry over (month 12 is January of the next year).
    Date(int year, int month, int day, int hour, int minute, int second);

    static Ref<Date> now();
    static Ref<Date> fromTime(double milliseconds);
    // "YYYY-MM-DD hh:mm:ss", "YYYY-MM-DD" or "hh:mm:ss" (today) in local time; other text, or
    // a part out of its range (month 13, hour 24, ...), throws std::invalid_argument.
    static Ref<Date> fromString(std::string_view text);

    double getTime() const { return _time; }
    int getFullYear() const;
    int getMonth() const;
    int getDate() const;
    int getDay() const;  // 0 = Sunday
    int getHours() const;
    int getMinutes() const;
    int getSeconds() const;

    // "YYYY-MM-DD hh:mm:ss" in local time: 19 characters for years 0 to 9999.
    std::string toString() const override;

private:
    explicit Date(double milliseconds) : _time(milliseconds) {}
    struct LocalParts;
    LocalParts local() const;

    double _time;
};

}  // namespace platform
