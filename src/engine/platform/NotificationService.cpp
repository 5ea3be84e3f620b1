#include "engine/platform/NotificationService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace rh {

namespace {

std::shared_ptr<INotificationService>& Slot() {
    static std::shared_ptr<INotificationService> service;
    return service;
}

std::string DescribeRepeat(double seconds) {
    return seconds > 0 ? fmt::format(", repeating every {:.2f} h", seconds / 3600.0) : std::string();
}

}  // namespace

INotificationService& NotificationService::Service() {
    auto& s = Slot();
    if (!s) s = std::make_shared<LocalNotificationService>();
    return *s;
}

void NotificationService::SetService(std::shared_ptr<INotificationService> service) {
    Slot() = std::move(service);
}

void LocalNotificationService::Initialize() {
    if (logChanges_) Log::Info("Local notifications ready");
}

int LocalNotificationService::Schedule(const NotificationRequest& request) {
    ScheduledNotification entry;
    entry.request = request;
    if (!request.fireTime && !(request.delaySeconds >= 0.0)) {
        Log::Warningf("Notification \"{}\": a delay of {} s is not valid; it is shown at once", request.title,
                      request.delaySeconds);
        entry.request.delaySeconds = 0.0;
    }
    if (!(request.repeatSeconds >= 0.0)) {
        Log::Warningf("Notification \"{}\": a repeat period of {} s is not valid; it is shown once", request.title,
                      request.repeatSeconds);
        entry.request.repeatSeconds = 0.0;
    }
    entry.fireTime = request.fireTime ? *request.fireTime : Clock::DeviceNow().AddSeconds(entry.request.delaySeconds);

    if (request.id > 0) {
        entry.id = request.id;
        nextId_ = std::max(nextId_, request.id + 1);
    } else {
        entry.id = nextId_++;
    }
    entry.request.id = entry.id;
    auto same = [&](const ScheduledNotification& n) { return n.id == entry.id; };
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), same), scheduled_.end());
    auto at = std::upper_bound(
        scheduled_.begin(), scheduled_.end(), entry,
        [](const ScheduledNotification& a, const ScheduledNotification& b) { return a.fireTime < b.fireTime; });
    scheduled_.insert(at, entry);
    if (logChanges_) {
        Log::Infof("Notification {} scheduled for {}: \"{}\"{}", entry.id, entry.fireTime.ToString(),
                   entry.request.title, DescribeRepeat(entry.request.repeatSeconds));
    }
    return entry.id;
}

bool LocalNotificationService::Cancel(int id) {
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [id](const auto& n) { return n.id == id; });
    if (it == scheduled_.end()) return false;
    scheduled_.erase(it);
    if (logChanges_) Log::Infof("Notification {} cancelled", id);
    return true;
}

void LocalNotificationService::CancelAll() {
    if (logChanges_) Log::Infof("All notifications cancelled ({})", scheduled_.size());
    scheduled_.clear();
}

std::vector<ScheduledNotification> LocalNotificationService::Scheduled() const {
    return scheduled_;
}

void ScriptedNotificationService::Initialize() {
    ++initializeCalls;
    LocalNotificationService::Initialize();
}

int ScriptedNotificationService::Schedule(const NotificationRequest& request) {
    requests.push_back(request);
    return LocalNotificationService::Schedule(request);
}

bool ScriptedNotificationService::Cancel(int id) {
    cancelled.push_back(id);
    return LocalNotificationService::Cancel(id);
}

void ScriptedNotificationService::CancelAll() {
    ++cancelAllCalls;
    LocalNotificationService::CancelAll();
}

}  // namespace rh
