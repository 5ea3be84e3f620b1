#pragma once
// The countdown boosters' saved state, in the settings store: for every booster type (None included) the
// advertisements watched for it, the seconds it has left and its level; and whether the automatic booster
// was bought.
#include <array>
#include <map>
#include <string>

#include "battle/BoosterType.h"
#include "shell/IProfile.h"

namespace rh {

struct BoosterStatusInfos {
    int totalWatchAdsCount = 0;
    int remainDuration = 0;  // seconds
    int levelUpgraded = 0;
};

class BoosterProfile : public IProfile {
public:
    static constexpr const char* HAS_AUTO_BOOSTER = "has_auto_booster";
    // Per type, after the type's name: "BonusAttacktotalWatchAdsCount" and so on.
    static constexpr const char* TOTAL_WATCH_ADS_COUNT = "totalWatchAdsCount";
    static constexpr const char* REMAIN_DURATION = "remainDuration";
    static constexpr const char* LEVEL_UPGRADED = "levelUpgraded";
    // A level per two advertisements.
    static constexpr int ADS_PER_LEVEL = 2;

    static constexpr std::array<BoosterType, 3> boosterTypes{BoosterType::BonusAttack, BoosterType::BonusGold,
                                                             BoosterType::None};

    std::map<BoosterType, BoosterStatusInfos> currentBoostersInfos;
    bool hasAutoBooster = false;

    // A fresh entry for every type from its keys; negative saved counts read as 0 (with a warning).
    void Load() override;
    void Save() override;

    // The type's entry (made when missing).
    BoosterStatusInfos& GetBoosterStatusInfos(BoosterType type);
    void UpdateBoosterStatusInfos(BoosterType type, int remainDuration);
    // One more advertisement: level = advertisements / 2, and `value` more seconds.
    void ChangeDataBoosterByType(int value, BoosterType type);
    bool CheckHasAutoBooster() const { return hasAutoBooster; }
    void SetHasAutoBooster(bool value) { hasAutoBooster = value; }

    static std::string Key(BoosterType type, const char* field);
};

}  // namespace rh
