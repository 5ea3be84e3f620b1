#pragma once
// A local wall-clock date and time with millisecond resolution and no time zone. Differences are taken on
// the wall clock, so a day is always 86400 seconds, whatever daylight saving does.
#include <cstdint>
#include <string>

namespace rh {

class DateTime {
public:
    DateTime() = default;
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    static DateTime FromMilliseconds(int64_t msSinceEpoch) {
        DateTime d;
        d.ms_ = msSinceEpoch;
        return d;
    }

    // Milliseconds since 1970-01-01 00:00 on the wall clock.
    int64_t Milliseconds() const { return ms_; }
    int64_t Seconds() const;  // floor

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // 0 = Sunday ... 6 = Saturday.
    int DayOfWeek() const;
    int DayOfYear() const;
    static int DaysInMonth(int year, int month);

    DateTime AddMilliseconds(int64_t ms) const { return FromMilliseconds(ms_ + ms); }
    DateTime AddSeconds(double s) const { return FromMilliseconds(ms_ + static_cast<int64_t>(s * 1000.0)); }
    DateTime AddMinutes(double m) const { return AddSeconds(m * 60.0); }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
    DateTime AddMonths(int months) const;
    // The same calendar day at 00:00:00.
    DateTime Date() const;

    // Seconds between two dates (this - other).
    double SecondsSince(const DateTime& other) const { return static_cast<double>(ms_ - other.ms_) / 1000.0; }

    // "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;
    // Formats with the tokens yyyy, MMM, MM, dd, HH, mm, ss; other characters are copied.
    std::string Format(const std::string& pattern) const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    void Civil(int& y, int& m, int& d) const;
    int64_t ms_ = 0;
};

}  // namespace rh
