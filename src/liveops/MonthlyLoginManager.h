#pragma once
// The login calendar: the day check at start-up (which day opens, which were missed, whether the calendar is
// still in progress), the event that takes today's reward once the calendar window has opened, and the
// opening of a checkpoint whose count of taken rewards has been reached.
#include <functional>
#include <optional>

#include "engine/core/DateTime.h"
#include "liveops/login/MonthlyLoginEvents.h"

namespace rh {

class MonthlyLoginProfile;
class MonthlyLoginData;

class MonthlyLoginManager {
public:
    static constexpr float SHOW_DELAY_SECONDS = 1.5f;
    // The format of the calendar's end in the configuration.
    static constexpr const char* END_TIME_FORMAT = "MM/dd/yyyy HH:mm:ss";

    // The calendar window installs itself here.
    static inline std::function<void()> showCalendar;

    MonthlyLoginManager() = default;
    // The day check, when the calendar is switched on in the configuration.
    void Init();
    void CheckProgress();
    // The day check on a given profile at `now` against the calendar's end; what start-up runs.
    static void CheckProgress(MonthlyLoginProfile& profile, const DateTime& now, const std::optional<DateTime>& end);
    // When a day's reward waits, raises the take-today event with that day.
    void CheckLoginInfos();
    // Opens the checkpoint keyed by the number of rewards taken when it is still to come.
    void CheckLoginProcessInfos();
    static void CheckLoginProcessInfos(MonthlyLoginProfile& profile, const MonthlyLoginData& data);

    // Exactly "MM/dd/yyyy HH:mm:ss" (two-digit fields, four-digit year), or none.
    static std::optional<DateTime> ParseEndTime(const std::string& text);

    MonthlyLoginTakeRewardTodayEvent monthlyLoginTakeRewardTodayEvent;
};

}  // namespace rh
