#pragma once
// The reminders the device shows while the game is away. The whole table is scheduled when the game goes to
// the background during play and everything is cancelled as soon as it is back in front, through the device's
// notification service.
#include "services/NotificationData.h"

namespace rh {

class NotificationManager {
public:
    static constexpr const char* SMALL_ICON = "icon_0";
    static constexpr const char* LARGE_ICON = "icon_1";
    static constexpr double MIN_DELAY_SECONDS = 10.0;
    static constexpr double SHORT_REPEAT_SECONDS = 3600.0;  // a repeating row due within the hour waits a period

    static void Initialize();
    // The table from the game manager; null when there is none.
    static NotificationData* data();
    // Chooses the teaser feature, then schedules every row in order; returns how many were scheduled.
    static int ScheduleAllNotifications();
    // One row: false when it is skipped (not ready, or due within 10 seconds).
    static bool ScheduleNotification(NotificationData& notificationData, const NotificationInfo& notiInfo);
    // Every notification of the game, repeating ones included.
    static void CancelAllNotifications();
};

}  // namespace rh
