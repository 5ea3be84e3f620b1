#pragma once
// How game rules ask for advertisements and report a watched one. A rule passes the code that grants its
// reward and what happens without one. The requests go to the advertising service (AdManager) while it
// exists; the two hooks, when set, take its place (tools and tests script the advertisements there). With
// neither, a rewarded video is not shown (logged; the skip code runs and nothing is granted) and an
// interstitial is not due (its close code runs at once).
#include <functional>
#include <string>

namespace rh {

class AdRequests {
public:
    using Callback = std::function<void()>;

    // Shows a rewarded video: `onRewarded` once it has been watched, `onSkipped` otherwise; false when none
    // could be shown.
    static inline std::function<bool(Callback onRewarded, Callback onSkipped, const std::string& placement)>
        showRewardedVideo;
    // Shows an interstitial if one is due; `onClosed` runs once either way.
    static inline std::function<void(Callback onClosed)> showInterstitialAds;

    static bool ShowRewardedVideo(Callback onRewarded, Callback onSkipped, const std::string& placement);
    static void ShowInterstitialAds(Callback onClosed);
    // "reward_completed" with "ad_position" and "level" (the player's stage), unless the player owns the
    // no-advertising package. Called by every code that grants a rewarded video's reward.
    static void TrackRewardComplete(const std::string& adPosition);

    static void Reset();
};

}  // namespace rh
