#pragma once
// One train head at run time: its level (0 while locked, no upper bound), its main bonus now and at the next
// level, the extra bonuses its level has unlocked, the tickets of the next upgrade and its skill.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "progression/TrainHeadEvents.h"
#include "shell/TrainHeadData.h"

namespace rh {

class TrainHeadSkillInfo {
public:
    TrainHeadSkillInfo() = default;
    TrainHeadSkillInfo(const TrainHeadSkillData* data, int level);

    const TrainHeadSkillData* data = nullptr;
    int level = 0;
    // BaseDamage + DmgIncreaseByLevelUp x (level - 1), exactly, however high the level.
    BigInteger Damage;

    void LevelUp(int newLevel);
    // BasePower + PowerIncreaseByLevelUp x (level - 1) in single precision, truncated; 0 without a skill or
    // while the head is locked.
    BigInteger CalculateSkillPower() const;
    // The localised description with {0} projectiles, {1} damage after the Attack bonus and {2} whole seconds
    // between attacks; empty when the head has no description.
    std::string GetDescription() const;

private:
    void CalculateDamage();
};

class TrainHeadInfo {
public:
    TrainHeadInfo(TrainHeadSingleData* data, int level);

    int id = 0;
    int level = 0;
    int currentBonus = 0;
    int nextBonus = 0;
    std::vector<TrainExtraBonus> extraBonuses;  // the unlocked ones, in table order
    TrainHeadSingleData* data = nullptr;
    std::vector<TrainUnlockInfo> unlockInfos;  // a copy of the table's list, which screens may trim
    TrainHeadSkillInfo skillInfo;
    BigInteger upgradeCost;  // train tickets for the next level
    GoldBonusUpdateEvent goldBonusUpdateEvent;

    bool IsUnlock() const { return level > 0; }
    // Owned: base + (level - 1) x growth, next one growth more. Locked: what it would give once owned, next 0.
    void CalculateBonus();
    // Adds every extra bonus the level has reached; raises the gold-bonus event when one was added, unless
    // this is the first load.
    void CheckUnlockExtraBonus(bool isFirstTime);
    void CalculateUpgradeCost(bool fromStart = true);
    void LoadInfo(bool isFirstTime);
    // One level up, with everything that depends on the level.
    void LevelUp();
};

}  // namespace rh
