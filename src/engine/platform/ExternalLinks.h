#pragma once
// The device's outside doors: opening a web link, composing a mail, and what the device says about itself.
// This local stand-in opens nothing: it records each request (tests read them) and writes it to the log.
#include <string>
#include <vector>

namespace rh {

class ExternalLinks {
public:
    struct Mail {
        std::string recipient;
        std::string subject;
        std::string body;
    };

    // False (logged) for an empty link or one that is not http(s).
    static bool OpenUrl(const std::string& url);
    // False (logged) without a recipient.
    static bool ComposeMail(const std::string& recipient, const std::string& subject, const std::string& body);

    static const std::vector<std::string>& OpenedUrls();
    static const std::vector<Mail>& ComposedMails();
    static void Reset();
};

// What the device reports of itself; the platform layer may replace the defaults at start-up.
struct DeviceInfo {
    std::string model = "Desktop";
    std::string type = "Desktop";
    std::string operatingSystem = "Linux";
    std::string uniqueIdentifier = "local-device";
    std::string appVersion = "0.1.0";

    static DeviceInfo& Current();
};

}  // namespace rh
