#pragma once
// The pet table: every pet (a "Bot", which fights from the train as a robot) by its id, with its rarity, the
// stat it raises while owned, its battle values and power at level 1 with their growth per level, the shards
// of every level and what unlocking it grants.
//
// Levels count from 1. Shard milestone i belongs to level i + 1; the lookups clamp the index into the list,
// so a level past the last milestone reads the last one. Growth is linear: value at level L = value at
// level 1 + (L - 1) x growth.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/DamageType.h"
#include "engine/core/BigInteger.h"
#include "progression/BonusStatsType.h"
#include "shell/GameData.h"
#include "shell/ISummonableItemData.h"
#include "shell/ItemTier.h"
#include "shell/MoveType.h"
#include "shell/StatsValueType.h"

namespace rh {

struct PetSharedMilestone {
    int Level = 0;
    int RequireShard = 0;  // shards needed to reach this level
};

// A pet's battle values at one level, made on request for its robot.
struct PetBattleInfo {
    int Id = 0;
    int Level = 0;
    float AttackSpeed = 0;  // attacks per second
    BigInteger Damage;
    float DamageAoe = 0;  // blast radius of area damage
    float AttackRange = 0;
    rh::DamageType DamageType = rh::DamageType::Single;
};

class SinglePetData : public ISummonableItemData {
public:
    int Id = 0;
    std::string Bot;  // the pet's name
    int MaxLevel = 1;
    ItemTier Rarity = ItemTier::Common;
    BonusStatsType Bonus = BonusStatsType::Attack;  // the stat raised while the pet is owned
    StatsValueType BonusType = StatsValueType::Percent;
    int OwnedBonus = 0;
    int OwnedBonusByLevelUp = 0;
    std::string petPrefab;  // the robot's template
    int Dmg = 0;
    int DmgBonusByLevelUp = 0;
    float AtkSpd = 0;  // attacks per second
    float AttackRange = 0;
    rh::DamageType DmgType = rh::DamageType::Single;
    float AoeRange = 0;
    rh::MoveType MoveType = rh::MoveType::Walk;
    int BasePower = 0;
    int PowerBonusByLevelUp = 0;
    std::vector<PetSharedMilestone> shareMilestones;  // entry i belongs to level i + 1
    std::vector<RewardOnUnlock> rewardOnUnlocked;

    BonusStatsType I_BonusStatsType() const { return Bonus; }
    StatsValueType I_BonusValueType() const { return BonusType; }
    int I_OwnedBonus() const { return OwnedBonus; }
    int I_OwnedBonusByLevelUp() const { return OwnedBonusByLevelUp; }
    int I_BasePower() const { return BasePower; }
    int I_PowerBonusByLevelUp() const { return PowerBonusByLevelUp; }
    float I_AttackSpeed() const { return AtkSpd; }
    // "%" for a percent bonus, nothing for a number.
    std::string BonusUnit() const { return BonusUnitText(BonusType); }

    int I_Id() const override { return Id; }
    ItemTier I_Rarity() const override { return Rarity; }
    const std::vector<RewardOnUnlock>& I_RewardOnUnlocked() const override { return rewardOnUnlocked; }
    std::string I_ItemTypeName() const override { return "Bot"; }
    std::string I_1stEffectTitle() const override;    // Text_OwnedEffect
    std::string I_1stEffectDetails() const override;  // "Attack +5% (+1%/Level)"
    std::string I_2ndEffectTitle() const override;    // Text_BaseDPS
    // "<AtkSpd x BasePower> (+<PowerBonusByLevelUp>/<Level>)"; the product is written with up to seven
    // significant digits and a '.' decimal point, whatever the device's language.
    std::string I_2ndEffectDetails() const override;
};

class PetData : public GameData {
public:
    std::map<int, SinglePetData> petsData;

    // The pet, or null with the error "Can't find pet data id = <id>".
    const SinglePetData* GetPetDataById(int id) const;
    // The shards needed to go from `level` to the next level: the milestone at index `level`, clamped.
    // An id the table lacks gives 0 with the error "Can't find pet data id = <id> level = <level>".
    int GetRequiredShard(int id, int level) const;
    // The milestone of `level` (index level - 1, clamped). An id the table lacks gives null with the error
    // "Can't find pet data id =<id> level = <level>".
    const PetSharedMilestone* GetPetDataByIdAndLevel(int id, int level) const;
    // BasePower at level 0 or below, else BasePower + (level - 1) x PowerBonusByLevelUp, held to the int
    // range. An id the table lacks gives 0 with the error "Can't find pet data id = <id> level = <level>".
    int GetPetPower(int id, int level) const;
    // The pet's battle values at `level`; Damage = Dmg + DmgBonusByLevelUp x (level - 1), exactly. An id the
    // table lacks gives none after the errors "Can't find pet data id = <id>" and "Can't find pet data id =<id>".
    std::optional<PetBattleInfo> GetBattleInfo(int id, int level) const;
    int GetNumberPet() const { return static_cast<int>(petsData.size()); }
};

}  // namespace rh
