/*
 * Turns the rows of the notification table into requests to the device's notification service, and
 * withdraws them all on demand. Scheduling does not clear earlier requests, so a second
 * ScheduleAllNotifications without CancelAllNotifications in between submits the rows again.
 */
#include "services/NotificationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/NotificationService.h"
#include "shell/GameManager.h"

namespace rh {

void NotificationManager::Initialize() {
    NotificationService::Service().Initialize();
    Log::Info("NotificationManager initialised");
}

NotificationData* NotificationManager::data() {
    return GameManager::Data<NotificationData>();
}

int NotificationManager::ScheduleAllNotifications() {
    NotificationData* table = data();
    if (!table) {
        Log::Warning("NotificationManager: no notification table; nothing is scheduled");
        return 0;
    }
    table->FetchNearestFeatureUnlockStage();
    int scheduled = 0;
    for (const NotificationInfo& row : table->notifications)
        scheduled += ScheduleNotification(*table, row) ? 1 : 0;
    Log::Infof("NotificationManager: {} notifications scheduled", scheduled);
    return scheduled;
}

bool NotificationManager::ScheduleNotification(NotificationData& notificationData, const NotificationInfo& notiInfo) {
    double delay = notificationData.GetTimeSpan(notiInfo);
    // A repeating row without a delay rule arrives here with 0 and is also moved. An interval of
    // 24 hours and a draw of 1 make the first delay 25 hours.
    if (delay <= SHORT_REPEAT_SECONDS && notiInfo.isRepeated) {
        delay = (notiInfo.repeatIntervalInHours + Random::Range(0.5f, 3.0f)) * 3600.0;
    }
    if (delay <= MIN_DELAY_SECONDS || !notiInfo.IsReadyToSend(notificationData)) return false;
    NotificationRequest request;
    request.title = notiInfo.title;
    request.body = notiInfo.description;
    request.delaySeconds = delay;
    // The random part affects only the first delay; the repeat period is the authored interval
    // itself, and 0 for a row that does not repeat.
    request.repeatSeconds = notiInfo.isRepeated ? notiInfo.repeatIntervalInHours * 3600.0 : 0.0;
    request.smallIcon = SMALL_ICON;
    request.largeIcon = LARGE_ICON;
    request.customData = notiInfo.title;
    NotificationService::Service().Schedule(request);
    return true;
}

void NotificationManager::CancelAllNotifications() {
    NotificationService::Service().CancelAll();
    Log::Info("NotificationManager: all notifications cancelled");
}

}  // namespace rh
