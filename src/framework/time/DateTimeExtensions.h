#pragma once
// Calendar helpers on wall-clock dates.
#include "engine/core/DateTime.h"

namespace rh {

class DateTimeExtensions {
public:
    // The same calendar day at 00:00:00.
    static DateTime Midnight(const DateTime& date) { return date.Date(); }
    static DateTime Tomorrow(const DateTime& date) { return date.AddDays(1); }
    static DateTime TomorrowMidnight(const DateTime& date) { return Midnight(Tomorrow(date)); }
    static bool IsSameDay(const DateTime& date, const DateTime& compareDate) {
        return Midnight(date) == Midnight(compareDate);
    }
};

}  // namespace rh
