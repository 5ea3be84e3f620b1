/*
 * Reports a finished rewarded video to the trackers, with stage 1 standing in when there is no
 * player profile.
 */
#include "services/TrackingExtension.h"

#include <string>

#include "liveops/ShopProfile.h"
#include "services/TrackingManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

void TrackingExtension::TrackRewardComplete(std::string_view adPosition) {
    const ShopProfile* shop = GameManager::Profile<ShopProfile>();
    // Without a shop profile the player counts as not owning the package, so the event is sent.
    if (shop && shop->isNoAds) return;
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const int stage = player ? player->currentGameStage : 1;
    TrackingManager::TrackEvent("reward_completed", "ad_position", adPosition, "level", std::to_string(stage));
}

}  // namespace rh
