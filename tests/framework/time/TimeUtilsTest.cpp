/*
 * Checks the saved-date conversion, duration text, calendar-day helpers and the game clock against
 * fixed civil dates. The wider checks walk a table of cases and stream the input into the failure
 * message, so a failing row can be told from the others. The last test swaps the process-wide
 * device clock and puts it back at its end.
 */
#include "framework/time/TimeUtils.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"

namespace rh {
namespace {

TEST(TimeUtilsTest, SavedDatesAreWholeWallClockSecondsSince2015) {
    struct Case {
        DateTime time;
        int64_t seconds;
    } cases[] = {
        {DateTime::FromCivil(2015, 1, 1), 0},
        {DateTime::FromCivil(2015, 1, 1, 0, 0, 1), 1},
        {DateTime::FromCivil(2015, 1, 1, 0, 0, 1, 999), 1},       // the fraction is cut off
        {DateTime::FromCivil(2014, 12, 31, 23, 59, 59, 500), 0},  // towards zero, also before the origin
        {DateTime::FromCivil(2014, 12, 31, 23, 59, 59), -1},
        {DateTime::FromCivil(2015, 1, 2), 86400},
        {DateTime::FromCivil(2016, 1, 1), 365 * 86400},
        {DateTime::FromCivil(2016, 3, 1), (365 + 31 + 29) * 86400},  // 2016 is a leap year
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(c.time), c.seconds) << c.time.ToString();
        // Only whole seconds can make the round trip: 00:00:01.999 is saved as 1, and 1 comes back
        // as 00:00:01.000.
        if (c.time.Millisecond() == 0) {
            EXPECT_EQ(TimeUtils::ConvertToDateTime(c.seconds), c.time) << c.seconds;
        }
    }
    EXPECT_EQ(TimeUtils::ConvertToDateTime(86400), DateTime::FromCivil(2015, 1, 2));
}

TEST(TimeUtilsTest, DamagedSavedDateIsHeldAtTheCalendarRange) {
    // The capture has to exist before the conversions, because each of the two clamped values is
    // expected to log one warning.
    LogCapture log;
    EXPECT_EQ(TimeUtils::ConvertToDateTime(INT64_MAX).Year(), 9999);
    EXPECT_EQ(TimeUtils::ConvertToDateTime(INT64_MIN).Year(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "out of range"), 2);
}

// Zero units are skipped and anything after the second unit is dropped: 90061 is 1 d 1 h 1 m 1 s
// and gives "1d:1h", while 86700 has no hours and gives "1d:5m". A lone unit above seconds keeps
// its separator, and negative input reads as zero.
TEST(TimeUtilsTest, FormatTimeWritesAtMostTwoUnits) {
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {90061, "1d:1h"}, {86700, "1d:5m"}, {86407, "1d:7s"}, {86400, "1d:"},
        {3900, "1h:5m"},  {3605, "1h:5s"},  {7200, "2h:"},    {306, "5m 6s"},
        {300, "5m "},     {7, "7s"},        {0, "0s"},        {-5, "0s"},
        {93784, "1d:2h"}, {3661, "1h:1m"},  {60, "1m "},      {31 * 86400, "31d:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeUtils::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(TimeUtilsTest, FormatsForDisplay) {
    const DateTime d = DateTime::FromCivil(2026, 7, 4, 9, 5, 3);
    EXPECT_EQ(d.Format(TimeUtils::dateFormat), "04/Jul/2026");
    EXPECT_EQ(d.Format(TimeUtils::timeFormat), "09:05:03");
}

TEST(DateTimeExtensionsTest, CalendarDays) {
    // The last evening of a year makes the next day cross both month and year. Tomorrow keeps the
    // time of day.
    const DateTime evening = DateTime::FromCivil(2015, 12, 31, 23, 59, 30);
    EXPECT_EQ(DateTimeExtensions::Midnight(evening), DateTime::FromCivil(2015, 12, 31));
    EXPECT_EQ(DateTimeExtensions::Tomorrow(evening), DateTime::FromCivil(2016, 1, 1, 23, 59, 30));
    EXPECT_EQ(DateTimeExtensions::TomorrowMidnight(evening), DateTime::FromCivil(2016, 1, 1));
    EXPECT_EQ(DateTimeExtensions::TomorrowMidnight(DateTime::FromCivil(2016, 2, 28, 8)),
              DateTime::FromCivil(2016, 2, 29));

    // The calendar date decides, not the distance: two minutes across midnight are different days.
    struct Case {
        DateTime a, b;
        bool same;
    } cases[] = {
        {DateTime::FromCivil(2020, 5, 1, 23, 59), DateTime::FromCivil(2020, 5, 2, 0, 1), false},
        {DateTime::FromCivil(2020, 5, 1, 0, 0), DateTime::FromCivil(2020, 5, 1, 23, 59, 59, 999), true},
        {DateTime::FromCivil(2020, 5, 1, 12), DateTime::FromCivil(2021, 5, 1, 12), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeExtensions::IsSameDay(c.a, c.b), c.same) << c.a.ToString() << " / " << c.b.ToString();
    }
}

TEST(QX_DateTimeTest, GameClockIsTheDeviceTimePlusTheCorrection) {
    auto clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 1, 1, 9, 0, 0));
    Clock::SetDevice(clock);
    EXPECT_EQ(QX_DateTime::Now(), DateTime::FromCivil(2026, 1, 1, 9, 0, 0));
    // The correction is in seconds and reaches only the game clock: 9:00 less 7200 s is 7:00,
    // while DeviceNow stays at 9:00.
    clock->SetCorrection(-7200);  // the player moved the device two hours ahead
    EXPECT_EQ(QX_DateTime::Now(), DateTime::FromCivil(2026, 1, 1, 7, 0, 0));
    EXPECT_EQ(Clock::DeviceNow(), DateTime::FromCivil(2026, 1, 1, 9, 0, 0));
    Clock::SetDevice(nullptr);
}

}  // namespace
}  // namespace rh
