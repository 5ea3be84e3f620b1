/*
 * Builds the game's store link from the configuration and passes shares, rating pages and feedback
 * mails to the platform's SocialService. The constructor fills the static gameUrl_, which the
 * static operations read afterwards, so a manager has to be constructed before sharing or rating
 * can use a link. Text placed in a query goes through ToEscapeUrl, and configured values are
 * checked before any address is assembled from them.
 */
#include "liveops/SharingManager.h"

#include <cctype>

#include "engine/core/Log.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"

namespace rh {

namespace {

// Takes an unsigned char because std::isalnum is undefined for negative values other than EOF,
// which a plain char can hold for non-ASCII bytes.
bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
}

// "https://" and a host (with an optional port), nothing after it but an optional closing "/".
bool IsStoreAddress(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    if (!address.starts_with(scheme)) return false;
    std::string_view host = address.substr(scheme.size());
    // Only one closing slash is removed. Any other slash fails the character check below, which is
    // how an address with a path is refused.
    if (host.ends_with('/')) host.remove_suffix(1);
    if (host.empty()) return false;
    for (unsigned char c : host) {
        if (!std::isalnum(c) && c != '-' && c != '.' && c != ':') return false;
    }
    return true;
}

// An application id: dot-separated names of letters, digits and underscores.
bool IsApplicationId(std::string_view id) {
    if (id.empty() || id.front() == '.' || id.back() == '.') return false;
    for (unsigned char c : id) {
        if (!std::isalnum(c) && c != '_' && c != '.') return false;
    }
    return true;
}

}  // namespace

SharingManager::SharingManager() {
    gameUrl_ = BuildGameUrl(GameManager::Data<GameConfig>());
    Log::Infof("Game URL: {}", gameUrl_);
}

// Both configuration values must pass before anything is joined, and each failure logs its own
// reason and yields an empty string.
std::string SharingManager::BuildGameUrl(const GameConfig* config) {
    if (!config) {
        Log::Error("Sharing: no configuration record; the game has no store page");
        return {};
    }
    if (!IsStoreAddress(config->storeWebAddress)) {
        Log::Errorf("Sharing: the store web address \"{}\" is not an https address of a host; no store page",
                    config->storeWebAddress);
        return {};
    }
    if (!IsApplicationId(config->googlePlayBundleID)) {
        Log::Errorf("Sharing: the application id \"{}\" is not usable; no store page", config->googlePlayBundleID);
        return {};
    }
    std::string host = config->storeWebAddress;
    // STORE_PAGE_PATH starts with a slash, so keeping the one at the end of the host would double
    // it.
    if (host.ends_with('/')) host.pop_back();
    return host + STORE_PAGE_PATH + "?id=" + ToEscapeUrl(config->googlePlayBundleID);
}

// The caller's callback is moved into a wrapper that logs the result first and then forwards it.
// An empty callback is allowed.
void SharingManager::ShareGameViaShareSheet(ShareCallback callback) {
    SocialService::Service().Share(SHARE_TEXT, gameUrl_,
                                   [callback = std::move(callback)](ShareResult result, const std::string& error) {
                                       Log::Infof("Share Sheet was closed. Result code: {}", ShareResultName(result));
                                       if (callback) callback(result, error);
                                   });
}

// Accepts "a@b" but refuses "@b", "a@" and "a@b@c".
bool SharingManager::IsPlainMailAddress(std::string_view address) {
    const size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    for (unsigned char c : address) {
        // Everything up to and including the space is refused, which covers the control
        // characters. Bytes above 0x7F pass and are percent-escaped later.
        if (c <= ' ' || c == 0x7f ||
            std::string_view("?&#,;<>\"'%\\").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    }
    return true;
}

// Each part is escaped separately so that an "&" or "?" inside the subject or body cannot start a
// new field. True means the platform took the draft, not that a mail was sent.
bool SharingManager::TryContactUs(const std::string& recipient, const std::string& subject, const std::string& body) {
    if (!IsPlainMailAddress(recipient)) {
        Log::Errorf("Sharing: \"{}\" is not a mail address; no mail is composed", recipient);
        return false;
    }
    const std::string url =
        "mailto:" + ToEscapeUrl(recipient) + "?subject=" + ToEscapeUrl(subject) + "&body=" + ToEscapeUrl(body);
    if (!SocialService::Service().OpenUrl(url)) {
        Log::Warning("Sharing: the platform did not take the feedback mail");
        return false;
    }
    return true;
}

std::string SharingManager::ToEscapeUrl(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // In the worst case every byte becomes three characters, so this reserve avoids reallocation.
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";  // form encoding writes "+", which the mail address wants as "%20"
        } else {
            out += '%';
            // The high half of the byte comes first, then the low half: "@" is 0x40 and becomes
            // "%40". The unsigned loop variable keeps both indexes within 0 to 15.
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

// Does nothing but log when gameUrl_ is empty, which is also its state before a SharingManager has
// been constructed.
void SharingManager::RateGame() {
    if (gameUrl_.empty()) {
        Log::Warning("Sharing: no store page to open");
        return;
    }
    SocialService::Service().OpenUrl(gameUrl_);
}

}  // namespace rh
