#pragma once
// The device's share sheet and the opening of addresses (web pages, store pages, "mailto:" mail drafts).
//
// SocialService::Service() is the service in use: a LocalSocialService until the game or a test sets
// another. Ask for it at each use rather than keeping the reference.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

// How a share sheet closed: shared, cancelled, or the platform cannot tell.
enum class ShareResult { Completed = 0, Cancelled = 1, Unknown = 2 };
std::string_view ShareResultName(ShareResult result);

class ISocialService {
public:
    using ShareCallback = std::function<void(ShareResult result, const std::string& error)>;
    virtual ~ISocialService() = default;
    // Opens the share sheet with a text and a link; `onClosed` runs once when the sheet closes.
    virtual void Share(const std::string& text, const std::string& link, ShareCallback onClosed) = 0;
    // Hands an address to the platform; false when the platform refused it.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// Records every request and reports it in the log. A share closes at once with `shareResult`, unless
// `holdShares` is set: then it waits until CloseShare.
class LocalSocialService : public ISocialService {
public:
    struct ShareRequest {
        std::string text;
        std::string link;
    };

    void Share(const std::string& text, const std::string& link, ShareCallback onClosed) override;
    bool OpenUrl(const std::string& url) override;
    // Closes the oldest held share sheet with that result; false when none is open.
    bool CloseShare(ShareResult result, const std::string& error = {});

    ShareResult shareResult = ShareResult::Completed;
    bool holdShares = false;
    std::vector<ShareRequest> shares;
    std::vector<std::string> openedUrls;

private:
    std::vector<ShareCallback> open_;
};

class SocialService {
public:
    static ISocialService& Service();
    // Null goes back to a fresh LocalSocialService.
    static void SetService(std::shared_ptr<ISocialService> service);
};

}  // namespace rh
