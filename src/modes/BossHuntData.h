#pragma once
// The Boss Hunt table. Its key fields set the daily key refill of the four key modes, the keys one rewarded
// advertisement grants and the daily advertisement allowances; its level fields turn a Boss Hunt level into
// the stage whose difficulty the boss takes and into the level's reward, through milestone rows.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/tween/AnimationCurve.h"
#include "framework/utils/WeightedRandomizer.h"
#include "modes/common/LevelMilestone.h"
#include "services/IRemoteConfigGetter.h"
#include "shell/GameData.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"
#include "shell/RawReward.h"

namespace rh {

class BossHuntData : public GameData, public IRemoteConfigGetter {
public:
    int maxKey = 5;          // the daily refill level of the keys of all four key modes
    int adsKey = 1;          // keys granted per rewarded advertisement (Boss Hunt, Expedition)
    int maxAdsPerDay_2 = 5;  // the advertisement allowance the raid pass screen shows
    int maxAdsPerDay = 5;    // daily key advertisements of Boss Hunt and Expedition

    int levelTimeOut = 60;                           // seconds of a level; also sizes the track
    ItemType rewardType = ItemType::Gold;            // the level reward's item
    int baseReward = 0;                              // the reward of level 0
    int baseBossStageData = 1;                       // the stage of level 0
    std::vector<BossHuntLevelMilestone> milestones;  // by level, ascending

    // The authored table; a missing or malformed file logs and gives the defaults above with no milestones.
    static std::shared_ptr<BossHuntData> LoadAuthored(const std::string& file);
    // The default file in the content's tables folder.
    static std::string AuthoredPath();

    void GetRemoteConfig() override;

    // The stage whose difficulty a Boss Hunt level takes, and its reward {rewardType: amount}.
    int GetEquivalentStage(int bossHuntLevel) const;
    std::map<ItemType, BigInteger> GetLevelReward(int level) const;
    // Developer tools: log the stage and the reward of a level.
    void TestGetEquivalentStage(int level) const;
    void TestGetLevelReward(int level) const;
};

// The Rescue Citizen table: its daily key fields, the size of a level (groups, citizens, zombies), its
// countdown, and its level fields, which turn a level into a stage and a reward through milestone rows (the
// reward increments are fractional and truncated level by level).
class RescueCitizenData : public GameData, public IRemoteConfigGetter {
public:
    int maxKey = 5;
    int adsKey = 1;
    int maxAdsPerDay = 5;

    int citizenGroupPerLevel = 5;
    int citizenPerGroup = 5;
    int zombiePerGroup = 10;
    int levelTimeOut = 60;
    ItemType rewardType = ItemType::Gold;
    int baseReward = 0;
    int baseEnemyStageData = 1;
    std::vector<RescueCitizenLevelMilestone> milestones;  // by level, ascending

    // The authored table; a missing or malformed file logs and gives the defaults above with no milestones.
    static std::shared_ptr<RescueCitizenData> LoadAuthored(const std::string& file);
    static std::string AuthoredPath();

    void GetRemoteConfig() override;

    int GetEquivalentStage(int level) const;
    std::map<ItemType, BigInteger> GetLevelReward(int level) const;
    void TestGetEquivalentStage(int level) const;
    void TestGetLevelReward(int level) const;
};

// The Raid table: its daily key fields, the boss spots of the looping track, the time a kill adds, the flight
// of the loot boxes, the share of a run's loot the chest's advertisement grants again, and its level fields:
// milestone rows that turn a boss level into a stage and a loot count, and whose level groups are the loot
// tables (kind, rarity and drop weight of each row).
class RaidData : public GameData, public IRemoteConfigGetter {
public:
    using LootPair = std::pair<ItemType, ItemTier>;
    // More loot than this from one boss is authored by mistake; the draws stop there.
    static constexpr int MAX_LOOT_PER_BOSS = 1000;

    int maxKey = 5;
    int adsKey = 1;
    int maxAdsPerDay = 5;

    int bossGroupPerLevel = 5;     // boss spots along the track
    int bossPerGroup = 1;          // bosses spawned at a spot at once; the last one is the spot's boss
    int bonusTimeOnKillBoss = 15;  // seconds a kill adds to the countdown
    AnimationCurve lootBoxAnimCurve = AnimationCurve::EaseInOut(0.0f, 0.1f, 1.0f, 1.0f);
    float lootBoxReachMaxSpeedDuration = 1.0f;
    float lootBoxMovementSpeed = 10.0f;
    float lootBoxMinScale = 0.5f;
    float bonusRewardPercentage = 0.5f;  // at most 1
    int levelTimeOut = 60;
    int baseReward = 1;         // loot items of boss level 0
    int baseBossStageData = 1;  // the stage of boss level 0
    std::vector<RaidLevelMilestone> milestones;  // by level, ascending

    // The authored table; a missing or malformed file logs and gives the defaults above with no milestones.
    static std::shared_ptr<RaidData> LoadAuthored(const std::string& file);
    static std::string AuthoredPath();

    void GetRemoteConfig() override;

    int GetEquivalentStage(int raidLevel) const;
    // The loot of one boss of that level: the level's count of single items drawn from the loot table of the
    // level's group (the kinds whose feature is open). `rewardRandomizer` is emptied and refilled; a table
    // with nothing available drops nothing.
    std::vector<RawReward> GetLevelReward(int level, WeightedRandomizer<LootPair>& rewardRandomizer) const;
    // Pet and weapon shards drop only once their feature is open; every other kind always.
    static bool IsFeatureUnlockedForRewardType(ItemType type);
    void TestGetLevelReward(int level) const;
    void TestGetEquivalentStage(int level) const;
};

}  // namespace rh
