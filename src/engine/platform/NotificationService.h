#pragma once
// The device's local notifications: reminders the system shows at a set time while the game is not running.
//
// NotificationService::Service() is the service in use: a LocalNotificationService until the game or a test sets
// another. Ask for it at each use rather than keeping the reference.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace rh {

struct NotificationRequest {
    int id = 0;  // 0: the service gives it the next free id; an id in use is replaced
    std::string title;
    std::string body;
    double delaySeconds = 0.0;         // from now, used when fireTime is not set
    std::optional<DateTime> fireTime;  // on the device clock
    double repeatSeconds = 0.0;        // 0: shown once; otherwise again every so many seconds after the first
    std::string smallIcon;
    std::string largeIcon;
    std::string customData;  // handed back to the game when the player opens the game from it
};

struct ScheduledNotification {
    int id = 0;
    NotificationRequest request;
    DateTime fireTime;  // the first showing, on the device clock
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void Initialize() = 0;
    // Returns the notification's id. A delay below 0 (or not a number) counts as 0, a repeat period below 0 as
    // none; both are logged.
    virtual int Schedule(const NotificationRequest& request) = 0;
    virtual bool Cancel(int id) = 0;
    // Every notification of the game, repeating ones included.
    virtual void CancelAll() = 0;
    // What is scheduled, by first showing.
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

// Keeps the schedule in memory, reports every change in the log at info level and writes the whole schedule
// after every change to notifications.json in the data folder:
//   [{"id": 1, "title": "...", "body": "...", "fire_time": "2026-03-02 18:30:00", "repeat_seconds": 0, ...}]
class LocalNotificationService : public INotificationService {
public:
    static constexpr const char* SCHEDULE_FILE = "notifications.json";

    void Initialize() override;
    int Schedule(const NotificationRequest& request) override;
    bool Cancel(int id) override;
    void CancelAll() override;
    std::vector<ScheduledNotification> Scheduled() const override;

protected:
    bool logChanges_ = true;
    bool writeFile_ = true;

private:
    void WriteSchedule() const;

    std::vector<ScheduledNotification> scheduled_;
    int nextId_ = 1;
};

// For tests: the same schedule, without the log and the file, and a count of every call.
class ScriptedNotificationService : public LocalNotificationService {
public:
    ScriptedNotificationService() {
        logChanges_ = false;
        writeFile_ = false;
    }
    void Initialize() override;
    int Schedule(const NotificationRequest& request) override;
    bool Cancel(int id) override;
    void CancelAll() override;

    int initializeCalls = 0;
    int cancelAllCalls = 0;
    std::vector<NotificationRequest> requests;  // every Schedule call, in order
    std::vector<int> cancelled;                 // every Cancel call, in order
};

class NotificationService {
public:
    static INotificationService& Service();
    // Null goes back to a fresh LocalNotificationService.
    static void SetService(std::shared_ptr<INotificationService> service);
};

}  // namespace rh
