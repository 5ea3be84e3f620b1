#pragma once
// The weapon table: every weapon (a piece of "Gear") by its id, with its rarity, the stat it raises while
// owned and while equipped, its power, the shards of every level and what unlocking it grants.
//
// Levels count from 1. Shard milestone i belongs to level i + 1; the lookups clamp the index into the list.
#include <map>
#include <string>
#include <vector>

#include "progression/BonusStatsType.h"
#include "shell/GameData.h"
#include "shell/ISummonableItemData.h"
#include "shell/ItemTier.h"
#include "shell/StatsValueType.h"

namespace rh {

struct WeaponSharedMilestone {
    int Level = 0;
    int RequireShard = 0;  // shards needed to reach this level
};

class SingleWeaponData : public ISummonableItemData {
public:
    int Id = 0;
    std::string Gear;  // the weapon's name
    int Maxlevel = 1;
    ItemTier Rarity = ItemTier::Common;
    BonusStatsType Bonus = BonusStatsType::Attack;
    StatsValueType BonusType = StatsValueType::Percent;
    int OwnedBonus = 0;  // while owned
    int OwnedBonusByLevelUp = 0;
    int EquippedBonus = 0;  // while equipped
    int EquippedBonusByLevelUp = 0;
    int BasePower = 0;
    int PowerBonusByLevelUp = 0;
    std::vector<WeaponSharedMilestone> shareMilestones;  // entry i belongs to level i + 1
    std::vector<RewardOnUnlock> rewardOnUnlocked;

    BonusStatsType I_BonusStatsType() const { return Bonus; }
    StatsValueType I_BonusValueType() const { return BonusType; }
    int I_OwnedBonus() const { return OwnedBonus; }
    int I_OwnedBonusByLevelUp() const { return OwnedBonusByLevelUp; }
    int I_EquippedBonus() const { return EquippedBonus; }
    int I_EquippedBonusByLevelUp() const { return EquippedBonusByLevelUp; }
    // "%" for a percent bonus, nothing for a number.
    std::string BonusUnit() const { return BonusUnitText(BonusType); }

    int I_Id() const override { return Id; }
    ItemTier I_Rarity() const override { return Rarity; }
    const std::vector<RewardOnUnlock>& I_RewardOnUnlocked() const override { return rewardOnUnlocked; }
    std::string I_ItemTypeName() const override { return "Weapon"; }
    std::string I_1stEffectTitle() const override;    // Text_OwnedEffect
    std::string I_1stEffectDetails() const override;  // "Attack +5% (+1%/Level)"
    std::string I_2ndEffectTitle() const override;    // Text_EquippedEffect
    std::string I_2ndEffectDetails() const override;  // "<EquippedBonus> (+<EquippedBonusByLevelUp>/<Level>)"
};

class WeaponData : public GameData {
public:
    std::map<int, SingleWeaponData> weaponsData;

    // The weapon, or null with the error "Can't find weapon data id = <id>".
    const SingleWeaponData* GetWeaponDataById(int id) const;
    // The shards needed to go from `level` to the next level: the milestone at index `level`, clamped.
    // An id the table lacks gives 0 with the error "Can't find weapon data id = <id> level = <level>".
    int GetRequiredShard(int id, int level) const;
    // The milestone of `level` (index level - 1, clamped); null with the same error for an unknown id.
    const WeaponSharedMilestone* GetWeaponDataByIdAndLevel(int id, int level) const;
    int GetNumberWeapon() const { return static_cast<int>(weaponsData.size()); }
};

}  // namespace rh
