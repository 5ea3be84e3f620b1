#include "liveops/ChristmasEventLuckyRollData.h"

#include "services/RemoteConfigKeys.h"
#include "services/RemoteConfigManager.h"

namespace rh {

void ChristmasEventLuckyRollData::GetRemoteConfig() {
    if (const RemoteConfigManager* rc = RemoteConfigManager::Instance()) {
        maxAdsGetDice = rc->GetInt(RemoteConfigKeys::EVENT_CHRISTMAS_LUCKY_ROLL_MAX_ADS_GET_DICE_PER_DAY);
    }
}

}  // namespace rh
