/*
 * Holds a moment as one number of milliseconds and uses the C library to turn it into local
 * calendar fields and back, so results depend on the process's time zone. Parsed text is checked
 * and then goes through `construct`, while `now` and `fromTime` set the number directly. The
 * getters and toString break the number down afresh through `fields` on each call; nothing is
 * cached.
 */
#include "runtime/Date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "runtime/ClassBuilder.h"
#include "runtime/ThrownValue.h"

namespace runtime {

namespace {

// Keeps time_t conversions defined for any stored time (about ±292 million years).
constexpr double kMaxSeconds = 9.2e15;

}  // namespace

ClassInfo& Date::staticClassInfo() {
    static ClassInfo info = [] {
        ClassInfo i("Date", &Object::staticClassInfo());
        ClassBuilder<Date>(i)
            .method("getTime", &Date::getTime)
            .method("getFullYear", &Date::getFullYear)
            .method("getMonth", &Date::getMonth)
            .method("getDate", &Date::getDate)
            .method("getHours", &Date::getHours)
            .method("getMinutes", &Date::getMinutes)
            .method("getSeconds", &Date::getSeconds)
            .method("getDay", &Date::getDay)
            .method("toString", &Date::toString)
            .constructor<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>()
            .emptyConstructor();
        return i;
    }();
    return info;
}

void Date::construct(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                     int32_t second) {
    std::tm tm{};
    // tm_year counts from 1900, so 2024 becomes 124. The test keeps the subtraction from
    // overflowing for years near INT32_MIN.
    tm.tm_year = year < INT32_MIN + 1900 ? INT32_MIN : year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out whether daylight saving applies; 0 would shift summer times in zones
    // that use it.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // Widened to double before the multiplication, which could overflow in integers.
    time_ = static_cast<double>(t) * 1000.0;
}

Ref<Date> Date::now() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return fromTime(static_cast<double>(ms));
}

Ref<Date> Date::fromTime(double milliseconds) {
    auto d = detail::newObject<Date>();
    // Bypasses `construct`, so fractions and non-finite values are kept as given.
    d->time_ = milliseconds;
    return d;
}

Ref<Date> Date::fromString(std::string_view text) {
    auto bad = [&]() -> Ref<Date> { throw ThrownValue("Invalid date format : " + std::string(text)); };
    // Only these two lengths pass, which keeps the index below inside `pattern`; the short form is
    // checked against its first ten characters.
    if (text.size() != 19 && text.size() != 10) return bad();
    // Digits expected at every position except the separators of "YYYY-MM-DD hh:mm:ss".
    static constexpr std::string_view pattern = "0000-00-00 00:00:00";
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '0' ? !digit : text[i] != pattern[i]) return bad();
    }
    // Relies on the loop above having proved these positions to be digits: "2024" builds up as 2,
    // 20, 202, 2024.
    auto num = [&](std::size_t pos, std::size_t len) {
        int32_t v = 0;
        for (std::size_t i = pos; i < pos + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    int32_t hour = 0, minute = 0, second = 0;
    if (text.size() == 19) {
        hour = num(11, 2);
        minute = num(14, 2);
        second = num(17, 2);
    }
    int32_t month = num(5, 2), day = num(8, 2);
    // Month lengths are not checked: "2023-02-30" passes and mktime carries it over to 2 March.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return bad();
    return make<Date>(num(0, 4), month - 1, day, hour, minute, second);
}

Date::Fields Date::fields() const {
    Fields f;
    // A non-finite time, like a failed localtime_r below, reads as the defaults: midnight on
    // Thursday, 1 January 1970.
    if (!std::isfinite(time_)) return f;
    // Rounds down, not towards zero: -1 ms belongs to second -1, the last one before the epoch,
    // not to second 0.
    double seconds = std::floor(time_ / 1000.0);
    // Clamped before the cast, because converting a double outside time_t's range is undefined.
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    if (seconds < -kMaxSeconds) seconds = -kMaxSeconds;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return f;
    f.year = static_cast<int32_t>(int64_t{tm.tm_year} + 1900);
    f.month = tm.tm_mon;
    f.day = tm.tm_mday;
    f.hour = tm.tm_hour;
    f.minute = tm.tm_min;
    f.second = tm.tm_sec;
    f.weekDay = tm.tm_wday;
    return f;
}

int32_t Date::getFullYear() const { return fields().year; }
int32_t Date::getMonth() const { return fields().month; }
int32_t Date::getDate() const { return fields().day; }
int32_t Date::getHours() const { return fields().hour; }
int32_t Date::getMinutes() const { return fields().minute; }
int32_t Date::getSeconds() const { return fields().second; }
int32_t Date::getDay() const { return fields().weekDay; }

std::string Date::toString() const {
    Fields f = fields();
    char buf[64];
    // Months are stored from 0, hence the + 1. Widths are minimums, so year 50 prints as 0050, and
    // milliseconds are dropped.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month + 1, f.day,
                  f.hour, f.minute, f.second);
    return buf;
}

}  // namespace runtime
