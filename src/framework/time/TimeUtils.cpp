/*
 * Converts dates to and from whole seconds counted from Jan1st2015, and turns durations into short
 * texts. Both conversions work through milliseconds, so a round trip loses the fraction of a
 * second.
 */
#include "framework/time/TimeUtils.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace rh {

int64_t TimeUtils::ConvertToTimeInSecond(const DateTime& time) {
    // Integer division truncates towards zero, also for dates before the origin.
    return (time.Milliseconds() - Jan1st2015.Milliseconds()) / 1000;
}

DateTime TimeUtils::ConvertToDateTime(int64_t timeSecond) {
    // The bounds come from the same encoding, worked out once on the first call.
    static const int64_t minSeconds = ConvertToTimeInSecond(DateTime::FromCivil(1, 1, 1));
    static const int64_t maxSeconds = ConvertToTimeInSecond(DateTime::FromCivil(9999, 12, 31, 23, 59, 59));
    // Checked before the multiplication by 1000, which a huge count would overflow.
    if (timeSecond < minSeconds || timeSecond > maxSeconds) {
        Log::Warningf("TimeUtils.ConvertToDateTime: {} seconds is out of range; held at the nearest date", timeSecond);
        timeSecond = timeSecond < minSeconds ? minSeconds : maxSeconds;
    }
    return Jan1st2015.AddMilliseconds(timeSecond * 1000);
}

std::string TimeUtils::FormatTime(int64_t timeInSeconds) {
    if (timeInSeconds <= 0) return "0s";
    const int64_t days = timeInSeconds / secondsPerDay;
    const int64_t hours = timeInSeconds % secondsPerDay / secondsPerHour;
    const int64_t minutes = timeInSeconds % secondsPerHour / secondsPerMinute;
    const int64_t seconds = timeInSeconds % secondsPerMinute;

    // Short texts stay in the string's own buffer: no allocation for the usual durations.
    std::string text;
    // Set once a unit is in the text; the next unit above zero then ends it. Zero units are passed
    // over, so 3605 seconds gives "1h:5s" and 93784 gives "1d:2h".
    bool written = false;
    if (days > 0) {
        fmt::format_to(std::back_inserter(text), "{}d:", days);
        written = true;
    }
    if (hours > 0) {
        fmt::format_to(std::back_inserter(text), "{}h", hours);
        if (written) return text;
        text += ':';
        written = true;
    }
    if (minutes > 0) {
        fmt::format_to(std::back_inserter(text), "{}m", minutes);
        if (written) return text;
        // No flag is needed here, as seconds are the last unit.
        text += ' ';
    }
    if (seconds > 0) fmt::format_to(std::back_inserter(text), "{}s", seconds);
    return text;
}

}  // namespace rh
