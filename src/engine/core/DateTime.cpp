/*
 * Converts between a count of milliseconds since 1970 and calendar fields. DaysFromCivil and
 * CivilFromDays are inverses that do the calendar arithmetic in closed form; the rest splits ms_
 * into whole days and the milliseconds left in the day. Both splits round down through FloorDiv,
 * so times before 1970 keep a time of day from 0 up. Nothing is cached: each getter works its
 * field out of ms_ again.
 */
#include "engine/core/DateTime.h"

#include <fmt/format.h>

namespace rh {
namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end of a year and shifts no later
    // month. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097
    // + 135080 - 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing. The last one matters on the final
    // day of an era: for doe 146096 it makes 145999 / 365 = 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March = 0, so 10 and 11 are January and February, which belong to the next
    // civil year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Plain division rounds toward zero; this rounds down. One millisecond before 1970 is thus day -1
// at 23:59:59.999, not day 0 with a negative time.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

const char* kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return FromMilliseconds(days * kMsPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * 1000 +
                            millisecond);
}

int64_t DateTime::Seconds() const { return FloorDiv(ms_, 1000); }

void DateTime::Civil(int& y, int& m, int& d) const { CivilFromDays(FloorDiv(ms_, kMsPerDay), y, m, d); }

int DateTime::Year() const { int y, m, d; Civil(y, m, d); return y; }
int DateTime::Month() const { int y, m, d; Civil(y, m, d); return m; }
int DateTime::Day() const { int y, m, d; Civil(y, m, d); return d; }

namespace {
int64_t MsOfDay(int64_t ms) { return ms - FloorDiv(ms, kMsPerDay) * kMsPerDay; }
}  // namespace

int DateTime::Hour() const { return static_cast<int>(MsOfDay(ms_) / 3600000); }
int DateTime::Minute() const { return static_cast<int>(MsOfDay(ms_) / 60000 % 60); }
int DateTime::Second() const { return static_cast<int>(MsOfDay(ms_) / 1000 % 60); }
int DateTime::Millisecond() const { return static_cast<int>(MsOfDay(ms_) % 1000); }

int DateTime::DayOfWeek() const {
    // For days before 1970 the remainder is negative, hence the added 7: day -1 gives (-1 + 7 + 4)
    // % 7 = 3, a Wednesday.
    int64_t days = FloorDiv(ms_, kMsPerDay);
    // 1970-01-01 was a Thursday (4).
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int DateTime::DayOfYear() const {
    int y, m, d;
    Civil(y, m, d);
    return static_cast<int>(DaysFromCivil(y, m, d) - DaysFromCivil(y, 1, 1)) + 1;
}

int DateTime::DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[(month - 1) % 12];
}

DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    Civil(y, m, d);
    // Months are counted from year 0, so year borrows need no special case: 2024-01 minus one
    // month is 24287, which splits into 2023 and month 12.
    int total = y * 12 + (m - 1) + months;
    int ny = FloorDiv(total, 12);
    int nm = total - ny * 12 + 1;
    // A day the target month lacks becomes its last day: 2024-01-31 plus one month is 2024-02-29.
    int nd = d > DaysInMonth(ny, nm) ? DaysInMonth(ny, nm) : d;
    return FromMilliseconds(DaysFromCivil(ny, nm, nd) * kMsPerDay + MsOfDay(ms_));
}

DateTime DateTime::Date() const { return FromMilliseconds(FloorDiv(ms_, kMsPerDay) * kMsPerDay); }

std::string DateTime::ToString() const { return Format("yyyy-MM-dd HH:mm:ss"); }

std::string DateTime::Format(const std::string& pattern) const {
    int y, m, d;
    Civil(y, m, d);
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        // Near the end of the pattern compare sees fewer characters than the token has, so a
        // cut-off token doesn't match and is copied as text.
        auto starts = [&](const char* tok) { return pattern.compare(i, std::char_traits<char>::length(tok), tok) == 0; };
        // MMM has to be tested before MM, or "MMM" would come out as the month number and an M.
        // Case matters too: MM is the month, mm the minutes.
        if (starts("yyyy")) { out += fmt::format("{:04}", y); i += 4; }
        else if (starts("MMM")) { out += kMonthShort[m - 1]; i += 3; }
        else if (starts("MM")) { out += fmt::format("{:02}", m); i += 2; }
        else if (starts("dd")) { out += fmt::format("{:02}", d); i += 2; }
        else if (starts("HH")) { out += fmt::format("{:02}", Hour()); i += 2; }
        else if (starts("mm")) { out += fmt::format("{:02}", Minute()); i += 2; }
        else if (starts("ss")) { out += fmt::format("{:02}", Second()); i += 2; }
        else { out += pattern[i]; ++i; }
    }
    return out;
}

}  // namespace rh
