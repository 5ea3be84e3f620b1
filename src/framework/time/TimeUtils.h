#pragma once
// The date encoding of saved state and the short text of durations.
#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"

namespace rh {

class TimeUtils {
public:
    // The origin of the saved-date encoding, on the local wall clock.
    static inline const DateTime Jan1st2015 = DateTime::FromCivil(2015, 1, 1);
    static constexpr const char* dateFormat = "dd/MMM/yyyy";
    static constexpr const char* timeFormat = "HH:mm:ss";
    static constexpr int64_t secondsPerDay = 86400;
    static constexpr int64_t secondsPerMinute = 60;
    static constexpr int64_t secondsPerHour = 3600;
    static constexpr int64_t secondPerWeek = 604800;

    // Whole seconds from Jan1st2015 to `time` on the wall clock, the fraction cut off towards zero.
    static int64_t ConvertToTimeInSecond(const DateTime& time);
    // Jan1st2015 plus that many seconds. A count beyond the years 1 to 9999 (a damaged save) is logged and
    // held at that range.
    static DateTime ConvertToDateTime(int64_t timeSecond);
    // At most two units: "1d:1h", "1h:5m", "5m 6s", "7s"; "0s" for zero or less. The separator is written
    // before the next unit is known, so "1d:", "2h:" and "5m " end in it when the second unit is 0.
    static std::string FormatTime(int64_t timeInSeconds);
};

}  // namespace rh
