#include "platform/runtime/Date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace platform {

struct Date::LocalParts {
    std::tm tm{};
    bool valid = false;
};

namespace {

double localToMilliseconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the C library decide whether summer time applies
    return static_cast<double>(std::mktime(&tm)) * 1000.0;
}

// Reads `count` decimal digits at `pos`; false when any of them is not a digit.
bool readDigits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
    if (pos + count > text.size()) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Matches `text` against a layout where 'd' is a digit and other characters must appear as
// they are; the digit groups are stored in order into `fields`.
bool matchLayout(std::string_view text, std::string_view layout, int* fields) {
    if (text.size() != layout.size()) return false;
    std::size_t pos = 0;
    while (pos < layout.size()) {
        if (layout[pos] != 'd') {
            if (text[pos] != layout[pos]) return false;
            ++pos;
            continue;
        }
        std::size_t end = layout.find_first_not_of('d', pos);
        if (end == std::string_view::npos) end = layout.size();
        if (!readDigits(text, pos, end - pos, *fields++)) return false;
        pos = end;
    }
    return true;
}

// Month 1-12, day 1-31, hour 0-23, minute and second 0-59 (a day past the month's end
// carries over into the next month, as the constructor does).
bool inRange(const int* date, const int* time) {
    if (date && (date[1] < 1 || date[1] > 12 || date[2] < 1 || date[2] > 31)) return false;
    return !time || (time[0] <= 23 && time[1] <= 59 && time[2] <= 59);
}

}  // namespace

Date::Date(int year, int month, int day, int hour, int minute, int second)
    : _time(localToMilliseconds(year, month, day, hour, minute, second)) {}

Ref<Date> Date::now() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return fromTime(static_cast<double>(ms));
}

Ref<Date> Date::fromTime(double milliseconds) { return Ref<Date>::adopt(new Date(milliseconds)); }

Ref<Date> Date::fromString(std::string_view text) {
    int f[6] = {};
    if (matchLayout(text, "dddd-dd-dd dd:dd:dd", f) && inRange(f, f + 3)) {
        return make<Date>(f[0], f[1] - 1, f[2], f[3], f[4], f[5]);
    }
    if (matchLayout(text, "dddd-dd-dd", f) && inRange(f, nullptr)) {
        return make<Date>(f[0], f[1] - 1, f[2], 0, 0, 0);
    }
    if (matchLayout(text, "dd:dd:dd", f) && inRange(nullptr, f)) {
        auto today = now();
        return make<Date>(today->getFullYear(), today->getMonth(), today->getDate(), f[0], f[1],
                          f[2]);
    }
    throw std::invalid_argument("Invalid date format : " + std::string(text));
}

Date::LocalParts Date::local() const {
    LocalParts parts;
    double seconds = std::floor(_time / 1000.0);
    if (!std::isfinite(seconds)) return parts;
    auto t = static_cast<std::time_t>(seconds);
    parts.valid = localtime_r(&t, &parts.tm) != nullptr;
    return parts;
}

int Date::getFullYear() const { return local().tm.tm_year + 1900; }
int Date::getMonth() const { return local().tm.tm_mon; }
int Date::getDate() const { return local().tm.tm_mday; }
int Date::getDay() const { return local().tm.tm_wday; }
int Date::getHours() const { return local().tm.tm_hour; }
int Date::getMinutes() const { return local().tm.tm_min; }
int Date::getSeconds() const { return local().tm.tm_sec; }

std::string Date::toString() const {
    LocalParts parts = local();
    if (!parts.valid) return "Invalid Date";
    const std::tm& tm = parts.tm;
    // The year always has at least four digits, so every year from 0 to 9999 gives 19 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

}  // namespace platform
