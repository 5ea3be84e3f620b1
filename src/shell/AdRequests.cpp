/*
 * Passes each advertisement request to the first taker available: the hook if set, then the
 * existing AdManager, and failing both a local fallback that settles the caller's callbacks.
 */
#include "shell/AdRequests.h"

#include "engine/core/Log.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"

namespace rh {

bool AdRequests::ShowRewardedVideo(Callback onRewarded, Callback onSkipped, const std::string& placement) {
    if (showRewardedVideo) return showRewardedVideo(std::move(onRewarded), std::move(onSkipped), placement);
    if (AdManager* ads = AdManager::ExistingInstance())
        return ads->ShowRewardedVideo(std::move(onRewarded), std::move(onSkipped), placement);
    Log::Warningf("No rewarded video can be shown ({}); nothing is granted", placement);
    // The skip code has already run by the time false is returned, so a caller must not run it
    // again on that result.
    if (onSkipped) onSkipped();
    return false;
}

void AdRequests::ShowInterstitialAds(Callback onClosed) {
    if (showInterstitialAds) {
        showInterstitialAds(std::move(onClosed));
    } else if (AdManager* ads = AdManager::ExistingInstance()) {
        ads->ShowInterstitialAds(std::move(onClosed));
    } else if (onClosed) {
        onClosed();
    }
}

void AdRequests::TrackRewardComplete(const std::string& adPosition) {
    TrackingExtension::TrackRewardComplete(adPosition);
}

void AdRequests::Reset() {
    showRewardedVideo = nullptr;
    showInterstitialAds = nullptr;
}

}  // namespace rh
