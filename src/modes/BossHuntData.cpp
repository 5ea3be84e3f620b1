#include "modes/BossHuntData.h"

#include "services/RemoteConfigKeys.h"
#include "services/RemoteConfigManager.h"

namespace rh {

namespace {
int ExtraModeMaxAdsPerDay(int current) {
    const RemoteConfigManager* rc = RemoteConfigManager::Instance();
    return rc ? rc->GetInt(RemoteConfigKeys::EXTRA_MODE_MAX_ADS_PER_DAY) : current;
}
}  // namespace

void BossHuntData::GetRemoteConfig() { maxAdsPerDay = ExtraModeMaxAdsPerDay(maxAdsPerDay); }
void RescueCitizenData::GetRemoteConfig() { maxAdsPerDay = ExtraModeMaxAdsPerDay(maxAdsPerDay); }
void RaidData::GetRemoteConfig() { maxAdsPerDay = ExtraModeMaxAdsPerDay(maxAdsPerDay); }

}  // namespace rh
