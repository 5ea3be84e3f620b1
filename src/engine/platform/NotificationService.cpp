/*
 * Keeps notifications in a list ordered by first showing and writes it to a JSON file after each
 * change. Schedule corrects bad times, settles the id, removes an entry with the same id and
 * inserts the new one. Entries whose time has passed stay until they are cancelled or replaced.
 * The scripted service records each of these calls and then hands it to the local one, whose log
 * and file its constructor has switched off.
 */
#include "engine/platform/NotificationService.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace rh {

namespace {

std::shared_ptr<INotificationService>& Slot() {
    static std::shared_ptr<INotificationService> service;
    return service;
}

// 5400 s reads as ", repeating every 1.50 h"; 0 adds nothing.
std::string DescribeRepeat(double seconds) {
    return seconds > 0 ? fmt::format(", repeating every {:.2f} h", seconds / 3600.0) : std::string();
}

}  // namespace

INotificationService& NotificationService::Service() {
    auto& s = Slot();
    if (!s) s = std::make_shared<LocalNotificationService>();
    return *s;
}

// Null empties the slot, and the next Service() call fills it. The old service is destroyed here
// if nobody else holds it.
void NotificationService::SetService(std::shared_ptr<INotificationService> service) {
    Slot() = std::move(service);
}

void LocalNotificationService::WriteSchedule() const {
    if (!writeFile_) return;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ScheduledNotification& n : scheduled_) {
        list.push_back({{"id", n.id},
                        {"title", n.request.title},
                        {"body", n.request.body},
                        {"fire_time", n.fireTime.ToString()},
                        {"repeat_seconds", n.request.repeatSeconds},
                        {"small_icon", n.request.smallIcon},
                        {"large_icon", n.request.largeIcon},
                        {"custom_data", n.request.customData}});
    }
    const std::string text = list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    const auto path = std::filesystem::path(Application::persistentDataPath()) / SCHEDULE_FILE;
    // Opening with "wb" truncates: the file is rewritten from the whole list, so an empty schedule
    // leaves "[]".
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing writes out what is still buffered, so its result counts too.
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) Log::Errorf("Cannot write the notification schedule {}", SCHEDULE_FILE);
}

void LocalNotificationService::Initialize() {
    if (logChanges_) Log::Info("Local notifications ready");
}

int LocalNotificationService::Schedule(const NotificationRequest& request) {
    ScheduledNotification entry;
    entry.request = request;
    // The negated >= also catches NaN, which a plain "< 0" would let through. With a fireTime set,
    // the delay is not looked at.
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
    // Takes the delay from `entry`, where a bad value has already become 0.
    entry.fireTime = request.fireTime ? *request.fireTime : Clock::DeviceNow().AddSeconds(entry.request.delaySeconds);

    // A caller's own id pushes the counter past it: with nextId_ at 1, id 5 makes the next free id
    // 6, so a later automatic id does not replace this entry.
    if (request.id > 0) {
        entry.id = request.id;
        nextId_ = std::max(nextId_, request.id + 1);
    } else {
        entry.id = nextId_++;
    }
    entry.request.id = entry.id;
    auto same = [&](const ScheduledNotification& n) { return n.id == entry.id; };
    // The old entry goes before the position is searched: erasing afterwards could invalidate the
    // iterator, and the new time may belong elsewhere in the list.
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), same), scheduled_.end());
    // upper_bound lands after entries with an equal fire time, so equal times keep the order in
    // which they were scheduled.
    auto at = std::upper_bound(
        scheduled_.begin(), scheduled_.end(), entry,
        [](const ScheduledNotification& a, const ScheduledNotification& b) { return a.fireTime < b.fireTime; });
    scheduled_.insert(at, entry);
    if (logChanges_) {
        Log::Infof("Notification {} scheduled for {}: \"{}\"{}", entry.id, entry.fireTime.ToString(),
                   entry.request.title, DescribeRepeat(entry.request.repeatSeconds));
    }
    WriteSchedule();
    return entry.id;
}

bool LocalNotificationService::Cancel(int id) {
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [id](const auto& n) { return n.id == id; });
    // An unknown id changes nothing, so there is no log line and no write.
    if (it == scheduled_.end()) return false;
    scheduled_.erase(it);
    if (logChanges_) Log::Infof("Notification {} cancelled", id);
    WriteSchedule();
    return true;
}

void LocalNotificationService::CancelAll() {
    if (logChanges_) Log::Infof("All notifications cancelled ({})", scheduled_.size());
    scheduled_.clear();
    WriteSchedule();
}

std::vector<ScheduledNotification> LocalNotificationService::Scheduled() const {
    return scheduled_;
}

void ScriptedNotificationService::Initialize() {
    ++initializeCalls;
    LocalNotificationService::Initialize();
}

int ScriptedNotificationService::Schedule(const NotificationRequest& request) {
    // Recorded as the caller passed it, before any correction and before an id is given.
    requests.push_back(request);
    return LocalNotificationService::Schedule(request);
}

bool ScriptedNotificationService::Cancel(int id) {
    // Recorded even when no such notification is scheduled.
    cancelled.push_back(id);
    return LocalNotificationService::Cancel(id);
}

void ScriptedNotificationService::CancelAll() {
    ++cancelAllCalls;
    LocalNotificationService::CancelAll();
}

}  // namespace rh
