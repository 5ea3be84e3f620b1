/*
 * Keeps opened links and composed mails in two process-wide lists instead of acting on them. A
 * request passes a check, is added to its list and is logged; a refused one leaves only a warning.
 * The getters hand out the lists themselves, so a later request or Reset shows through a reference
 * already taken.
 */
#include "engine/platform/ExternalLinks.h"

#include "engine/core/Log.h"

namespace rh {

namespace {
std::vector<std::string>& Urls() {
    static std::vector<std::string> urls;
    return urls;
}
std::vector<ExternalLinks::Mail>& Mails() {
    static std::vector<ExternalLinks::Mail> mails;
    return mails;
}
bool IsWebLink(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}
}  // namespace

bool ExternalLinks::OpenUrl(const std::string& url) {
    if (!IsWebLink(url)) {
        Log::Warningf("Links: not a web link, not opened: '{}'", url);
        return false;
    }
    Urls().push_back(url);
    Log::Infof("Links: would open {}", url);
    return true;
}

bool ExternalLinks::ComposeMail(const std::string& recipient, const std::string& subject, const std::string& body) {
    if (recipient.empty()) {
        Log::Warning("Links: a mail without a recipient is not composed");
        return false;
    }
    Mails().push_back({recipient, subject, body});
    Log::Infof("Links: would compose a mail to {}: {}", recipient, subject);
    return true;
}

const std::vector<std::string>& ExternalLinks::OpenedUrls() {
    return Urls();
}
const std::vector<ExternalLinks::Mail>& ExternalLinks::ComposedMails() {
    return Mails();
}

void ExternalLinks::Reset() {
    Urls().clear();
    Mails().clear();
}

DeviceInfo& DeviceInfo::Current() {
    static DeviceInfo info;
    return info;
}

}  // namespace rh
