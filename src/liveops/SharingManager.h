#pragma once
// Sharing, rating and the feedback mail: the address of the game's store page and the operations that hand
// a share, a page or a mail draft to the platform (engine/platform/SocialService.h).
//
// The store page is built once, when the service manager makes this manager, from the configuration
// record's store web address and application id. A configuration that does not form a safe address leaves
// it empty (logged): shares then go without a link and the rating opens nothing.
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/SocialService.h"

namespace rh {

class GameConfig;

class SharingManager {
public:
    static constexpr const char* SHARE_TEXT = "Ride on the train and shoot endless hoards of zombies with me!";
    static constexpr const char* STORE_PAGE_PATH = "/store/apps/details";
    static constexpr const char* FEEDBACK_SUBJECT = "Feedback for Ravelhorn version ";

    SharingManager();

    static const std::string& GAME_URL() { return gameUrl_; }
    // The store page of `config`, or empty (logged) when its address or application id is not usable.
    static std::string BuildGameUrl(const GameConfig* config);

    using ShareCallback = ISocialService::ShareCallback;
    static void ShareGameViaShareSheet(ShareCallback callback);
    // Opens "mailto:<recipient>?subject=<subject>&body=<body>", each part escaped. False, with nothing
    // opened, for a recipient that is not one plain address, and when the platform refuses the draft.
    static bool TryContactUs(const std::string& recipient, const std::string& subject, const std::string& body);
    // Form encoding (letters, digits and "-_.~" kept, a space as "+", every other byte as %XX), then every
    // "+" as "%20".
    static std::string ToEscapeUrl(std::string_view text);
    // Opens the store page.
    static void RateGame();
    // The feedback mail's subject for an application version.
    static std::string FeedbackSubject(const std::string& version) { return FEEDBACK_SUBJECT + version; }
    // A plain address: one "@" with text on both sides, and no blank, control or mark-up character.
    static bool IsPlainMailAddress(std::string_view address);

private:
    static inline std::string gameUrl_;
};

}  // namespace rh
