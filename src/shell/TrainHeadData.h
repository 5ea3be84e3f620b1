#pragma once
// The train-head table: every head in authored order, with the wagon look it brings, its rarity, its stat
// bonus and growth, the ways to unlock it, its upgrade price curve, its skill and the extra bonuses its
// levels unlock.
#include <string>
#include <vector>

#include "battle/DamageType.h"
#include "engine/core/BigInteger.h"
#include "progression/BonusStatsType.h"
#include "shell/GameData.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"
#include "shell/PriceCurrencyType.h"
#include "shell/TrainHeadSkillType.h"
#include "shell/WagonThemeType.h"

namespace rh {

// One way to unlock a head: a price in diamonds or watched advertisements, or a store package.
struct TrainUnlockInfo {
    PriceCurrencyType UnlockType = PriceCurrencyType::None;
    int price = 0;
    std::string iapPackageId;
};

// Upgrade price growth: `IncreaseCostByLevel` (1.15 meaning +15 percent) applies to every level up to and
// including `Level`; the last milestone applies beyond.
struct TrainUpgradeMilestone {
    int Level = 0;
    float IncreaseCostByLevel = 1;
};

struct TrainHeadSkillData {
    TrainHeadSkillType Skill = TrainHeadSkillType::None;
    std::string Description;  // a localisation key
    int ProjectileCount = 0;
    int BaseDamage = 0;
    int DmgIncreaseByLevelUp = 0;
    float AtkSpeed = 0;  // attacks per second
    float AttackRange = 0;
    DamageType DmgType = DamageType::Single;
    float AoeRange = 0;
    float BasePower = 0;
    float PowerIncreaseByLevelUp = 0;
};

// A bonus that a head grants once it reaches `unlockLevel`.
struct TrainExtraBonus {
    int unlockLevel = 0;
    BonusStatsType bonusType = BonusStatsType::None;
    int bonusValue = 0;
};

class TrainHeadSingleData {
public:
    int Id = 0;
    std::string Name;  // a localisation key; tracking sends the key itself
    WagonThemeType WagonTheme = WagonThemeType::Normal;
    ItemTier Rarity = ItemTier::Common;
    BonusStatsType BaseBonusType = BonusStatsType::Attack;
    int BaseBonusValue = 0;
    int BaseBonusIncreaseByLevelUp = 0;
    std::vector<TrainUnlockInfo> UnlockInfos;  // the first entry is the main way
    ItemType UpgradePriceType = ItemType::TrainTicket;
    int BaseUpgradeCost = 0;
    std::vector<TrainUpgradeMilestone> UpgradeMilestones;  // ordered by Level
    TrainHeadSkillData skillData;
    std::vector<TrainExtraBonus> ExtraBonus;
    int Fuel = 0;
    // Fuel as authored, kept by the first load that scales Fuel by the saved gas bonus (-1 until then), so
    // that a later load scales the authored value again instead of the scaled one.
    int authoredFuel = -1;

    // The upgrade price after growing `startCost` (BaseUpgradeCost when 0) once for every level from
    // `startLevel` up to `targetLevel` - 1, each time by the whole percent of the milestone that covers the
    // level (the first whose Level is not below it, else the last), divided by 100 once per step at the end:
    // cost x f(start) x ... x f(target - 1) / 100^(target - start). 1.05 counts as 104 percent. Without
    // milestones the price does not grow.
    BigInteger CalculateUpgradeCost(int targetLevel, int startLevel, const BigInteger& startCost) const;
};

class TrainHeadData : public GameData {
public:
    int defaultTrainHeadId = 1;                   // the head a new player uses
    std::vector<TrainHeadSingleData> TrainHeads;  // in authored order, one per id

    // The head, or null (no message).
    const TrainHeadSingleData* GetTrainHeadById(int id) const;
    TrainHeadSingleData* GetTrainHeadById(int id);
    // The first head, in table order, whose main unlock way is of that type; -1 when there is none.
    int GetTrainHeadIdByUnlockType(PriceCurrencyType priceCurrencyType) const;
    // Empties `result` and appends every such head's id in table order.
    void GetAllTrainHeadIdsByUnlockTypeNonAlloc(std::vector<int>& result, PriceCurrencyType priceCurrencyType) const;
};

}  // namespace rh
