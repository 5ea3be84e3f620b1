#pragma once
// The upgrade buttons' saved state, in the settings store: per upgrade type the gold buys so far, today's
// advertisement buys, the current bonus and the last milestone taken; and the level of newly bought wagons.
// Load reads PlayerProfile.lastSessionEndTime for the daily reset of advertisement buys, so it comes after
// the player's profile.
#include <array>
#include <map>

#include "progression/UpgradeEvents.h"
#include "progression/UpgradeType.h"
#include "shell/IProfile.h"

namespace rh {

class UpgradeProfile : public IProfile {
public:
    static constexpr const char* UPGRADE_COUNT = "upgrade_count_";
    static constexpr const char* ADS = "ads_";
    static constexpr const char* UPGRADE_BONUS = "upgrade_bonus_";
    static constexpr const char* UPGRADE_BONUS_MILESTONE = "upgrade_bonus_milestone_";
    static constexpr const char* LEVEL_WAGON_BUY = "level_wagon_buy_";

    // Every value of UpgradeType, None included.
    static constexpr std::array<UpgradeType, 5> upgradeTypes{UpgradeType::BuyWagon, UpgradeType::MergeWagon,
                                                             UpgradeType::AttackBonus, UpgradeType::GoldBonus,
                                                             UpgradeType::None};

    std::map<UpgradeType, int> upgradeCount;            // gold buys so far
    std::map<UpgradeType, int> adsCountPerDay;          // advertisement buys today
    std::map<UpgradeType, int> upgradeBonuses;          // current bonus
    std::map<UpgradeType, int> upgradeBonusMilestones;  // last milestone taken, -1 for none
    int levelWagonBuy = 1;                              // level of newly bought wagons
    OnLevelWagonBuyChange onLevelWagonBuyChange;

    void Save() override;
    void Load() override;

    // 1 for BuyWagon and MergeWagon, 0 otherwise.
    static int GetDefaultBonus(UpgradeType type);
    int GetUpgradeCount(UpgradeType type) const;
    int GetCurrentBonus(UpgradeType type) const;
    int GetBonusMilestone(UpgradeType type) const;
    int GetAdsCount(UpgradeType type) const;
    // One more gold buy; the new count.
    int AddUpgradeCount(UpgradeType type);
    int Upgrade(UpgradeType type) { return AddUpgradeCount(type); }
    void AddAdsCount(UpgradeType type);
    // The next milestone is taken.
    void LevelUpUpgrade(UpgradeType type);
    void SetBonusMilestone(UpgradeType type, int milestone);
    // Stored truncated to a whole number.
    void SetBonus(UpgradeType type, float bonus);
    int GetLevelWagonBuy() const { return levelWagonBuy; }
    // Sets the level of newly bought wagons and raises OnLevelWagonBuyChange (the train raises its wagons). The
    // level is kept within the wagon table: a level past its top becomes the top, with a warning.
    void ChangeLevelWagonBuy(int level);
    // The highest level a bought wagon may have: the wagon table's top level, or no limit without a table.
    static int MaxLevelWagonBuy();
    // A new calendar day since the last session sets every advertisement buy count to 0.
    void CheckResetAdsPerDay();
    // On resume only: CheckResetAdsPerDay.
    void ProcessApplicationPause(bool paused);
};

}  // namespace rh
