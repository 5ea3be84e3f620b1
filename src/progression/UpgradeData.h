#pragma once
// The upgrade buttons' price and bonus table.
//
// Per upgrade type, cost rows (the price starts at the first row's BaseCost and each gold buy multiplies it by
// the IncreaseParam of the row that covers the buy count) and bonus rows, the milestones: the first row's
// BaseBonus is the step before any level-up, and each row from then on offers, after UpgradeCount gold buys,
// a level-up to its Bonus (and, for bought wagons, to its WagonLevel).
//
// Content: sheets/RawUpgradeCostData.csv with sheets/RawUpgradeBonusData.csv is variant 0; a variant k > 0 is
// RawUpgradeCostData.<k>.csv (with RawUpgradeBonusData.<k>.csv when present, else the plain bonus sheet),
// read while the cost file exists. GameConfig.upgradeDataIndex picks the variant.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "progression/UpgradeType.h"
#include "shell/GameData.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class UpgradeData : public GameData {
public:
    // Rows of each type, in ascending UpgradeCount (the import sorts them, keeping the order of equal counts).
    std::map<UpgradeType, std::vector<RawUpgradeCost>> UpgradeCosts;
    std::map<UpgradeType, std::vector<RawUpgradeBonus>> UpgradeBonuses;

    // The table from sheet rows; `source` names them in messages.
    static std::shared_ptr<UpgradeData> FromRows(const std::vector<RawUpgradeCost>& costs,
                                                 const std::vector<RawUpgradeBonus>& bonuses,
                                                 const std::string& source = "RawUpgradeCostData");
    // Every variant found in a sheets folder, variant 0 first; never empty.
    static std::vector<std::shared_ptr<UpgradeData>> LoadVariants(const std::string& sheetsFolder);

    // The price after the buys startCount .. targetCount - 1, each one step up from `startCost` (0: the first
    // row's BaseCost). A step multiplies by the whole percent of the IncreaseParam of the first row whose
    // UpgradeCount is at least the buy count (or of the last row), truncating. No rows: startCost unchanged.
    BigInteger CalculateUpgradeCost(UpgradeType type, int targetCount, int startCount, BigInteger startCost) const;
    // The bonus after one more buy: the step x is the milestone row's Bonus (BaseBonus before any milestone);
    // BuyWagon and MergeWagon take x as their value, AttackBonus and GoldBonus add it to the current bonus.
    // No rows, or another type: 0.
    int CalculateUpgradeBonus(UpgradeType type, int currentBonus, int bonusMilestone) const;
    // The row of a milestone (the last row past the end); null below 0 or without rows.
    const RawUpgradeBonus* GetBonusMilestone(UpgradeType type, int milestone) const;
    // The next milestone to offer after `upgradeCount` gold buys with `curMilestone` taken, or null. Milestones
    // come one at a time, in order, and none after the last.
    const RawUpgradeBonus* FindLevelUpBonus(UpgradeType type, int upgradeCount, int curMilestone) const;
    // Logs the price of buy number `buyCount` (a designer's aid).
    void TestCalculateUpgradeCost(UpgradeType type, int buyCount) const;
};

}  // namespace rh
