#pragma once
// The reminders the device shows while the game is away. Everything is scheduled when the game goes to the
// background during play and cancelled as soon as it is back in front, through the device's notification
// service. No reminders are authored yet, so a scheduling pass sends nothing so far.
#include <string>
#include <vector>

namespace rh {

class NotificationManager {
public:
    static constexpr const char* SMALL_ICON = "icon_0";
    static constexpr const char* LARGE_ICON = "icon_1";

    // One reminder: shown `delaySeconds` after the game went to the background, and again every
    // `repeatSeconds` after that when that is above 0.
    struct Reminder {
        std::string title;
        std::string text;
        double delaySeconds = 0.0;
        double repeatSeconds = 0.0;
    };
    // What a scheduling pass sends, in order.
    static inline std::vector<Reminder> reminders;

    static void Initialize();
    // Schedules every reminder, in order; returns how many were scheduled.
    static int ScheduleAllNotifications();
    // Every notification of the game, repeating ones included.
    static void CancelAllNotifications();
    // One reminder after `delaySeconds`; with a repeat period, again every `repeatSeconds` after that. The custom
    // data is the title. Returns the notification's id.
    static int SendNotification(const std::string& title, const std::string& text, double delaySeconds,
                                double repeatSeconds = 0.0);
};

}  // namespace rh
