#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Object.h"

namespace runtime {

// A point in time, held as milliseconds since 1970-01-01 00:00:00 UTC; its fields are read in
// local time. Months count from 0 (January) to 11; days of the month from 1.
class Date : public Object {
    RUNTIME_CLASS(Date)
public:
    // From local fields; out-of-range fields carry over (month 12 is January of the next year).
    void construct(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                   int32_t second);

    static Ref<Date> now();
    static Ref<Date> fromTime(double milliseconds);
    // "YYYY-MM-DD hh:mm:ss" or "YYYY-MM-DD" in local time; anything else throws ThrownValue.
    static Ref<Date> fromString(std::string_view text);

    double getTime() const { return time_; }
    int32_t getFullYear() const;
    int32_t getMonth() const;
    int32_t getDate() const;
    int32_t getHours() const;
    int32_t getMinutes() const;
    int32_t getSeconds() const;
    int32_t getDay() const;  // 0 is Sunday

    // "YYYY-MM-DD hh:mm:ss" in local time.
    std::string toString() const override;

private:
    struct Fields {
        int32_t year = 1970, month = 0, day = 1, hour = 0, minute = 0, second = 0, weekDay = 4;
    };
    Fields fields() const;

    double time_ = 0;
};

}  // namespace runtime
