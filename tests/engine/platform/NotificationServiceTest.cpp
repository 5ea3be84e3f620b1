/*
 * Checks the schedule kept by the local notification service and the record kept by the scripted
 * one. Schedule turns a request into an entry with an id and a fire time, taken from a delay or a
 * fixed date, and the returned id is what Cancel needs later. Times are compared with the
 * fixture's clock, so no test waits for a notification to fire.
 */
#include "engine/platform/NotificationService.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

using NotificationServiceTest = test::PlatformFixture;

// An id of 0 leaves the choice to the service, and a repeat of 0 means that the notification fires
// once. A caller that wants a fixed date sets fireTime on the result, as the Day 2 request does.
NotificationRequest Request(const char* title, double delay, double repeat = 0.0, int id = 0) {
    NotificationRequest r;
    r.id = id;
    r.title = title;
    r.body = "body";
    r.delaySeconds = delay;
    r.repeatSeconds = repeat;
    return r;
}

TEST_F(NotificationServiceTest, TheScheduleIsKeptInFireOrderOnTheDeviceClockAndLogged) {
    LogCapture log;
    auto& service = NotificationService::Service();
    service.Initialize();
    const DateTime now = clock->LocalNow();
    const int later = service.Schedule(Request("Keys full", 8 * 3600.0));
    const int sooner = service.Schedule(Request("Idle reward", 3600.0, 86400.0));
    NotificationRequest fixed = Request("Day 2", 0);
    fixed.fireTime = DateTime::FromCivil(2026, 3, 4, 9, 0, 0);
    const int atTime = service.Schedule(fixed);

    // The order follows the fire time, not the calls: the one-hour request was made second but
    // comes first, ahead of the eight-hour one and the one fixed for 4 March.
    auto scheduled = service.Scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0].id, sooner);
    EXPECT_EQ(scheduled[0].fireTime, now.AddHours(1));
    EXPECT_EQ(scheduled[0].request.repeatSeconds, 86400.0);
    EXPECT_EQ(scheduled[1].id, later);
    EXPECT_EQ(scheduled[1].fireTime, now.AddHours(8));
    EXPECT_EQ(scheduled[2].id, atTime);
    EXPECT_EQ(scheduled[2].fireTime, DateTime::FromCivil(2026, 3, 4, 9, 0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Local notifications ready"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "scheduled for 2026-03-02 11:00:00: \"Idle reward\", repeating every 24.00 h"));

    EXPECT_TRUE(service.Cancel(later));
    EXPECT_FALSE(service.Cancel(later));
    EXPECT_EQ(service.Scheduled().size(), 2u);
    service.CancelAll();
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "All notifications cancelled (2)"));
}

TEST_F(NotificationServiceTest, AnIdInUseIsReplacedAndBadTimesFallBackWithAWarning) {
    auto& service = NotificationService::Service();
    service.Schedule(Request("first", 60, 0, 5));
    service.Schedule(Request("second", 120, 0, 5));
    ASSERT_EQ(service.Scheduled().size(), 1u);
    EXPECT_EQ(service.Scheduled()[0].request.title, "second");
    // With 5 taken by the caller, the service picks 6 for itself, so an id it chooses does not
    // replace a notification that is already there.
    EXPECT_EQ(service.Schedule(Request("next", 10)), 6) << "given ids stay free";

    LogCapture log;
    const DateTime now = clock->LocalNow();
    // The negative delay and the negative repeat are corrected one by one, to now and to no
    // repeat, with a warning for each. The NaN delay below brings the count to 3.
    const int bad = service.Schedule(Request("bad", -5, -1));
    for (const auto& n : service.Scheduled()) {
        if (n.id != bad) continue;
        EXPECT_EQ(n.fireTime, now);
        EXPECT_EQ(n.request.repeatSeconds, 0.0);
    }
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 2);
    service.Schedule(Request("nan", std::nan("")));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 3);
}

TEST_F(NotificationServiceTest, TheScriptedServiceRecordsEveryCall) {
    auto scripted = std::make_shared<ScriptedNotificationService>();
    NotificationService::SetService(scripted);
    LogCapture log;
    // The reference is taken after SetService, so the calls below reach the scripted service. It
    // records them without writing to the log.
    auto& service = NotificationService::Service();
    service.Initialize();
    service.Schedule(Request("a", 100));
    const int b = service.Schedule(Request("b", 200));
    service.Cancel(b);
    service.CancelAll();
    EXPECT_EQ(scripted->initializeCalls, 1);
    ASSERT_EQ(scripted->requests.size(), 2u);
    EXPECT_EQ(scripted->requests[1].title, "b");
    EXPECT_EQ(scripted->cancelled, std::vector<int>{b});
    EXPECT_EQ(scripted->cancelAllCalls, 1);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace rh
