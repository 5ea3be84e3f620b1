#pragma once
// Prices and buys the four upgrades of the main screen's upgrade buttons: buying wagons, merging wagons, the
// attack percent and the gold percent. Created and set up by the service manager (third).
//
// A gold buy spends the cached price of the next buy, counts the buy and moves the price one step up; an
// advertisement buy (a few a day) counts only towards today's limit. Both take the next bonus step and then
// act: bought wagons join the train, a merge run starts, or the attack or gold bonus event goes out with its
// quest progress. Milestones of the bonus table offer a level-up of the bonus, taken one at a time.
#include <map>
#include <string>

#include "engine/core/BigInteger.h"
#include "progression/UpgradeEvents.h"
#include "progression/UpgradeType.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class GameConfig;
class PlayerProfile;
class UpgradeData;
class UpgradeProfile;

class UpgradeManager {
public:
    static constexpr const char* NO_WAGON_TO_MERGE = "Tooltip_NoWagonToMerge";
    static constexpr const char* MAX_WAGON = "Tooltip_MaxWagon";
    static constexpr const char* NOT_ENOUGH_GOLD = "Tooltip_NotEnoughGold";

    PlayerProfile* playerProfile = nullptr;
    UpgradeProfile* upgradeProfile = nullptr;
    UpgradeData* upgradeData = nullptr;
    // The price of the next gold buy of each type.
    std::map<UpgradeType, BigInteger> upgradeCosts;
    AttackBonusUpdateEvent attackBonusUpdateEvent;
    GoldBonusUpdateEvent goldBonusUpdateEvent;

    // Binds the profiles and the table and prices the next buy of every type from its count.
    void Init();

    BigInteger GetUpgradeCost(UpgradeType type) const;
    // The stored bonus of the upgrade (wagons per buy, merges per press, attack and gold percents); 0 for
    // None. Without a saved profile, the defaults (1 wagon, 1 merge).
    int GetCurrentUpgradeBonus(UpgradeType type) const;
    // The bonus the next buy gives.
    int GetNextUpgradeBonus(UpgradeType type) const;
    // Whether a buy may go ahead; a refusal sets `message` to the localised reason. The merge needs a pair to
    // merge, a wagon buy room on the train for the whole batch; then an advertisement buy may go ahead, and a
    // gold buy spends the price here (and only here).
    bool CanUpgrade(UpgradeType type, std::string& message, bool isAdsBuy);
    // Counts the buy (and moves the gold price), takes the next bonus and acts on it.
    void ApplyUpgrade(UpgradeType type, bool isByAds);
    bool CanUpgradeByGold(UpgradeType type) const;
    // The advertisement buy is switched on, unlocked at the player's stage and not used up today.
    bool CanUpgradeBuyAds(UpgradeType type) const;
    // The milestone offered now, or null.
    const RawUpgradeBonus* CheckShowOfferLevelUp(UpgradeType type) const;
    // The row of the milestone taken last, or null.
    const RawUpgradeBonus* GetCurrentUpgradeLevelData(UpgradeType type) const;
    // Takes the next milestone: the merge and wagon bonuses become its Bonus; with `isLevelUpWagon` the level of
    // bought wagons goes up one instead; the percent upgrades add its Bonus from the next buy on.
    void LevelUpUpgrade(UpgradeType type, bool isLevelUpWagon);
    int GetAdsCount(UpgradeType type) const;

private:
    const GameConfig* Config() const;
};

}  // namespace rh
