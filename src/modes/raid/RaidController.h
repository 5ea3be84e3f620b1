#pragma once
// The Raid: an endless timed boss rush on a normal map's looping track. Boss spots stand beside the track;
// one boss at a time waits at the current spot. The train stops there, its guns kill the boss, the boss's
// loot drops (granted at once, its boxes flying to the battle display), the kill adds time, and the train
// drives on to the next spot, where a boss one level stronger already waits. The run ends when the countdown
// runs out or the player gives up; its loot is then shown in a chest whose advertisement gives a share of it
// again. Every run starts at boss level 1; before it the player may try one of the store's train heads.
//
// A run that collected nothing returns at once and keeps its key; otherwise the run spends one raid key
// (none is left after an entry by advertisement, and none is taken then).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/utils/WeightedRandomizer.h"
#include "modes/BossHuntData.h"
#include "modes/common/ExtraModeBattle.h"
#include "shell/ItemData.h"
#include "shell/StageDatabase.h"

namespace rh {

class GameController;
class RaidBossGroup;
class Scene;
class SplineTrack;

class RaidController : public ExtraModeBattle {
public:
    static constexpr int MAX_LEVEL = 99999;
    static constexpr int GROUP_PRELOAD = 5;
    static constexpr float MOVE_AFTER_KILL = 0.1f;
    static constexpr float CHEST_DELAY = 1.0f;

    float distanceBetweenGroup = 15.0f;
    float groupToRailDistance = 5.0f;
    float triggerOffset = -2.0f;
    Vector2 zombieSpawnDistanceRange{1.0f, 2.0f};

    int enemyKilledCount = 0;
    int curGroupIndex = 0;
    int FinishedLootBoxAnimationCount = 0;
    // The head the player uses, put back on the train after a try-out.
    int ownTrainHeadId = 0;
    StageData stageData;
    int currentBossLevel = 1;
    float distanceBetweenGroupPercent = 0.0f;
    std::vector<Ref<RaidBossGroup>> bossGroups;
    WeightedRandomizer<RaidData::LootPair> rewardRandomizer{10, 0};
    // The run's loot, as granted.
    std::vector<ItemData> totalRewardsReceived;

    RaidController() {
        bossGroups.reserve(5);
        totalRewardsReceived.reserve(16);
    }

    // Enters the Raid from the main game unless it runs already; false when no battle can be left for it.
    static bool LoadGameMode();

    // IExtraModeController.
    void Init() override;
    Coroutine InitBattle(int level) override;
    void OnAgentDead(AgentDeadEvent& e) override;
    void GotoNormalMode() override;
    int GetMaxLevel() override { return MAX_LEVEL; }
    int GetCurrentLevel() override;
    float GetBattleProgress() override;
    std::string GetBattleProgressInfo() override;
    // A Raid has no level to sweep and no level reward.
    void QuickSweep(int) override {}
    std::optional<LevelRewards> GetLevelRewards(int) override { return std::nullopt; }
    void FinishBattle(bool isWin) override;

    // The try-out screen's choice begins the run; only once per run.
    void StartBattle();
    // Every spot and its boss back to their pools.
    void ResetBattle();
    // Boss level 1 with its stage again.
    void NextLevel();
    void FetchBossData();
    // Shows that head on the train for the run; what the player owns is unchanged.
    void SetCurrentUsingTrainHeadId(int id);
    // The chest's advertisement: a share of the run's loot given again and shown without the bonus button.
    void ClaimBonusLootBoxReward();

    // Places the spots along `track` and spawns the first boss (public for the map set-up and tests).
    void PlaceBossGroups(SplineTrack* track);
    // The stop point of spot `groupIndex` was crossed by the train.
    void OnStopTriggerCrossed(int groupIndex);
    RaidBossGroup* CurrentGroup() const;

protected:
    KeyAccess Keys() const override;
    bool ReadKeyTable(KeyTable& out) const override;
    void Start() override;
    void Update() override;

private:
    static const RaidData* Data();
    void SetUpMap();
    void SpawnCurrentBoss();
    void DropLoot(Vector3 position);
    void ShowChest(std::vector<ItemData> items, bool withBonus);
    Coroutine CoMoveAfterKill();
    Coroutine CoShowChest();

    double lastTrainPercent_ = 0.0;
    bool initialised_ = false;
    CoroutineHandle moveSequence_;
    CoroutineHandle chestSequence_;
};

// Makes the mode's controller beside the battle controller and fills its slot.
RaidController* BuildRaidMode(Scene& scene, GameController* battle);

}  // namespace rh
