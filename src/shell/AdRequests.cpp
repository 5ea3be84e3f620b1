#include "shell/AdRequests.h"

#include "engine/core/Log.h"
#include "liveops/ShopProfile.h"
#include "services/TrackingManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

bool AdRequests::ShowRewardedVideo(Callback onRewarded, Callback onSkipped, const std::string& placement) {
    if (showRewardedVideo) return showRewardedVideo(std::move(onRewarded), std::move(onSkipped), placement);
    Log::Warningf("No rewarded video can be shown ({}); nothing is granted", placement);
    if (onSkipped) onSkipped();
    return false;
}

void AdRequests::ShowInterstitialAds(Callback onClosed) {
    if (showInterstitialAds) {
        showInterstitialAds(std::move(onClosed));
    } else if (onClosed) {
        onClosed();
    }
}

void AdRequests::TrackRewardComplete(const std::string& adPosition) {
    const ShopProfile* shop = GameManager::Profile<ShopProfile>();
    if (shop && shop->isNoAds) return;
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const std::string level = std::to_string(player ? player->currentGameStage : 1);
    TrackingManager::TrackEvent("reward_completed", "ad_position", adPosition, "level", level);
}

void AdRequests::Reset() {
    showRewardedVideo = nullptr;
    showInterstitialAds = nullptr;
}

}  // namespace rh
