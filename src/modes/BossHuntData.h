#pragma once
// The Boss Hunt table. Its key fields set the daily key refill of the four key modes, the keys one rewarded
// advertisement grants and the daily advertisement allowances; its level fields turn a Boss Hunt level into
// the stage whose difficulty the boss takes and into the level's reward, through milestone rows.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "modes/common/LevelMilestone.h"
#include "services/IRemoteConfigGetter.h"
#include "shell/GameData.h"
#include "shell/ItemType.h"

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

class RaidData : public GameData, public IRemoteConfigGetter {
public:
    int maxKey = 5;
    int adsKey = 1;
    int maxAdsPerDay = 5;
    void GetRemoteConfig() override;
};

}  // namespace rh
