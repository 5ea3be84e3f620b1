#include "services/NotificationManager.h"

#include "engine/core/Log.h"
#include "engine/platform/NotificationService.h"

namespace rh {

void NotificationManager::Initialize() {
    NotificationService::Service().Initialize();
    Log::Info("NotificationManager initialised");
}

int NotificationManager::ScheduleAllNotifications() {
    int scheduled = 0;
    for (const Reminder& r : reminders) {
        SendNotification(r.title, r.text, r.delaySeconds, r.repeatSeconds);
        ++scheduled;
    }
    Log::Infof("NotificationManager: {} notifications scheduled", scheduled);
    return scheduled;
}

void NotificationManager::CancelAllNotifications() {
    NotificationService::Service().CancelAll();
    Log::Info("NotificationManager: all notifications cancelled");
}

int NotificationManager::SendNotification(const std::string& title, const std::string& text, double delaySeconds,
                                          double repeatSeconds) {
    NotificationRequest request;
    request.title = title;
    request.body = text;
    request.delaySeconds = delaySeconds;
    request.repeatSeconds = repeatSeconds;
    request.smallIcon = SMALL_ICON;
    request.largeIcon = LARGE_ICON;
    request.customData = title;
    return NotificationService::Service().Schedule(request);
}

}  // namespace rh
