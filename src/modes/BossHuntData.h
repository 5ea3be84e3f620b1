#pragma once
// The Boss Hunt table's key fields: the daily key refill of the four key modes, the keys one rewarded
// advertisement grants, and the daily advertisement allowances. The level fields come with the mode.
#include "services/IRemoteConfigGetter.h"
#include "shell/GameData.h"

namespace rh {

class BossHuntData : public GameData, public IRemoteConfigGetter {
public:
    int maxKey = 5;          // the daily refill level of the keys of all four key modes
    int adsKey = 1;          // keys granted per rewarded advertisement (Boss Hunt, Expedition)
    int maxAdsPerDay_2 = 5;  // the advertisement allowance the raid pass screen shows
    int maxAdsPerDay = 5;    // daily key advertisements of Boss Hunt and Expedition

    void GetRemoteConfig() override;
};

// The daily key fields of Rescue Citizen and of the Raid; the level fields come with the modes.
class RescueCitizenData : public GameData, public IRemoteConfigGetter {
public:
    int maxKey = 5;
    int adsKey = 1;
    int maxAdsPerDay = 5;
    void GetRemoteConfig() override;
};

class RaidData : public GameData, public IRemoteConfigGetter {
public:
    int maxKey = 5;
    int adsKey = 1;
    int maxAdsPerDay = 5;
    void GetRemoteConfig() override;
};

}  // namespace rh
