#include "engine/platform/SocialService.h"

#include "engine/core/Log.h"

namespace rh {

namespace {
// Built on first use, so a service exists however early it is asked for.
std::shared_ptr<ISocialService>& Current() {
    static std::shared_ptr<ISocialService> service = std::make_shared<LocalSocialService>();
    return service;
}
}  // namespace

std::string_view ShareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::Completed:
            return "Completed";
        case ShareResult::Cancelled:
            return "Cancelled";
        case ShareResult::Unknown:
            break;
    }
    return "Unknown";
}

void LocalSocialService::Share(const std::string& text, const std::string& link, ShareCallback onClosed) {
    Log::Infof("Share sheet: \"{}\" with link {}", text, link);
    shares.push_back({text, link});
    if (holdShares) {
        // An empty callback is queued as well, so every held share takes one CloseShare.
        open_.push_back(std::move(onClosed));
        return;
    }
    if (onClosed) onClosed(shareResult, {});
}

bool LocalSocialService::OpenUrl(const std::string& url) {
    // The query can carry what the player wrote or the device's identifier (a mail draft's body): not logged.
    const size_t query = url.find('?');
    // Without a '?', query is npos and substr keeps the whole address; "page?x=1" is logged as
    // "page".
    Log::Infof("Open address: {}{}", url.substr(0, query), query == std::string::npos ? "" : " (query not logged)");
    openedUrls.push_back(url);
    return true;
}

bool LocalSocialService::CloseShare(ShareResult result, const std::string& error) {
    if (open_.empty()) return false;
    ShareCallback callback = std::move(open_.front());
    // Removed before the callback runs, so a callback that calls Share or CloseShare finds the
    // queue already up to date.
    open_.erase(open_.begin());
    if (callback) callback(result, error);
    return true;
}

ISocialService& SocialService::Service() {
    return *Current();
}

void SocialService::SetService(std::shared_ptr<ISocialService> service) {
    Current() = service ? std::move(service) : std::make_shared<LocalSocialService>();
}

}  // namespace rh
