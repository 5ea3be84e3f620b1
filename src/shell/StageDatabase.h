#pragma once
// The stage table: the authored stages with their levels, the stages generated past the last authored one,
// the overall level numbering and the reward of a won level.
//
// Levels and stages count from 1. Hit-point and gold multipliers are whole percents (100 = the enemy sheet's
// base values). Past the authored stages every stage is a copy of the last authored one whose multipliers
// keep compounding by that stage's growth percents, level after level; a generated stage is made once and
// kept for the run.
#include <map>
#include <utility>
#include <vector>

#include "battle/EnemyType.h"
#include "engine/core/BigInteger.h"
#include "framework/utils/SerializedBigInteger.h"
#include "shell/GameData.h"
#include "shell/ItemType.h"

namespace rh {

struct EnemySpawnRate {
    EnemyType enemy{};
    float rate = 0;  // spawn weight
};

class LevelData {
public:
    int level = 0;  // number within the stage, from 1
    int mapId = 0;
    int initEnemy = 0;        // zombies spawned when the level starts
    int maxEnemy = 0;         // most zombies alive at once
    int targetEnemyKill = 0;  // kills that win the level
    float timeOut = 0;        // seconds
    float enemyBonusHp = 0;   // percent of hit-point growth from the previous level
    float bonusGold = 0;      // percent of gold growth from the previous level
    float baseHpBonusMultiplier = 0;
    float baseGoldBonusMultiplier = 0;
    SerializedBigInteger hpBonusMultiplier;    // percent applied to the enemy sheet's BaseHp
    SerializedBigInteger goldBonusMultiplier;  // percent applied to the enemy sheet's BaseGold
    std::vector<EnemySpawnRate> enemySpawnRate;

    // A deep copy (the multipliers and the spawn list are new objects with the same values).
    LevelData Clone() const { return *this; }
};

class StageData {
public:
    int stage = 0;
    std::vector<LevelData> levels;  // level 1 first

    // The level, or null when `level` is not between 1 and the level count.
    const LevelData* GetLevelData(int level) const;
    bool IsLastLevel(int level) const { return level == static_cast<int>(levels.size()); }
    int LevelCount() const { return static_cast<int>(levels.size()); }
    StageData Clone() const;
};

struct ItemRewardMilestone {
    int level = 0;            // an overall level number
    float increaseParam = 0;  // growth factor per level, 1.05 meaning +5 percent
};

struct ItemRewardData {
    ItemType rewardType{};
    int baseQuantity = 0;
    std::vector<ItemRewardMilestone> levelMilestones;
};

// Amounts by reward type, in the order of the table's reward list.
using ItemAmounts = std::vector<std::pair<ItemType, BigInteger>>;

class StageDatabase : public GameData {
public:
    std::vector<StageData> stages;             // authored, stage 1 first
    std::map<int, StageData> generatedStages;  // by stage number - 1
    std::vector<ItemRewardData> LevelItemRewards;

    // The stage, authored or generated; null with the error "Invalid stage number" below 1, or with an error
    // when there is no authored stage with levels to generate from.
    const StageData* GetStageData(int stage);
    // Null when the stage is invalid, or with the error "Invalid level number" outside its levels.
    const LevelData* GetLevelData(int stage, int level);
    // What winning the level pays. Amounts grow level by level from the first overall level, rounded down
    // after every level, by the factor of the first milestone whose level is at least the level reached (the
    // last milestone past them all). Results are cached; the table is read-only once asked.
    ItemAmounts GetLevelReward(int stage, int level);
    // Overall level number, counting from stage 1 level 1 = 1; stages past the authored ones count as many
    // levels as the last authored stage.
    int GetLevelCount(int stage, int level) const;
    // Levels of the stage (of the last authored stage past them); 0 with "Invalid stage number" below 1.
    int GetLevelCountAtStage(int stage) const;
    // The inverse of GetLevelCount; (0, 0) with a warning for a count of 0 or less.
    std::pair<int, int> GetStageAndLevelByLevelCount(int levelCount) const;

    int AuthoredStageCount() const { return static_cast<int>(stages.size()); }

    // Developer aids: generate a stage; log each reward of a level as "<type> : <amount>".
    void TestGenerateStage(int stage);
    void TestLogLevelReward(int stage, int level);

    static constexpr const char* INVALID_LEVEL_COUNT_WARNING =
        "<color=red>Invalid level count. Possible error. If this is intended, you can ignore it!</color>";

private:
    StageData GenerateStage(int stage) const;

    // Reward amounts after overall level `level`, so that the next call continues instead of starting over.
    struct RewardCheckpoint {
        std::vector<BigInteger> amounts;
        std::vector<size_t> milestoneIndex;
    };
    std::map<int, RewardCheckpoint> rewardCheckpoints_;
    bool reportedMissingMilestones_ = false;
};

}  // namespace rh
