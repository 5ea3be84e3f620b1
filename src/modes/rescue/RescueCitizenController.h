#pragma once
// Rescue Citizen: the train drives along a normal map's track past a row of besieged citizen groups. It
// stops at each, its guns clear the group's zombies, the citizens run to the train head and count as
// rescued, and it drives on. Clearing every group before the countdown ends wins the level (a key spent,
// the level's reward, the next level unlocked when the highest was played); otherwise the zombies break in.
//
// The train waits for the first group that is not clear: a group cleared before the train reaches it no
// longer stops the train, however many groups were cleared by one death.
#include <string>
#include <vector>

#include "battle/EnemyType.h"
#include "engine/core/Object.h"
#include "framework/utils/WeightedRandomizer.h"
#include "modes/common/TableLevelMode.h"

namespace rh {

class BossHuntProfile;
class CitizenRescuedEvent;
class GameController;
class Prefab;
class RescueCitizenData;
class RescueCitizenGroup;
class Scene;
class SplineTrack;

class RescueCitizenController : public TableLevelMode<RescueCitizenData> {
public:
    static constexpr float WAIT_AFTER_GROUP = 1.5f;

    float distanceBetweenGroup = 15.0f;
    float groupToRailDistance = 5.0f;
    std::vector<Ref<RescueCitizenGroup>> citizenGroups;
    float distanceBetweenGroupPercent = 0.0f;
    WeightedRandomizer<EnemyType> enemyRandomizer{10, 0};
    int rescuedCitizenCount = 0;
    int totalCitizenCount = 0;
    int curGroupIndex = 0;

    RescueCitizenController();

    // IExtraModeController.
    void Init() override;
    Coroutine InitBattle(int level) override;
    void OnAgentDead(AgentDeadEvent& e) override;
    void GotoNormalMode() override;
    int GetUnlockStage() override;
    float GetBattleProgress() override;
    std::string GetBattleProgressInfo() override;
    void QuickSweep(int level) override;

    void StartBattle();
    void FinishBattle(bool isWin) override;
    void NextLevel();
    void ResetBattle();
    // Places the level's groups along `track` (public for the battle's set-up and for tests).
    void PlaceGroups(SplineTrack* track);
    // The stop point of the group the train waits for was crossed.
    void OnStopTriggerCrossed(int groupIndex);

protected:
    KeyAccess Keys() const override;
    // The stage's data and the zombie kinds its groups draw from.
    void SetStageData(int level) override;
    void Update() override;

private:
    void SetUpMap();
    RescueCitizenGroup* TakeGroup(size_t index);
    Coroutine CoMoveOnAfterWait();
    void OnCitizenRescued(CitizenRescuedEvent& e);

    std::vector<Ref<RescueCitizenGroup>> groupPool_;
    double lastTrainPercent_ = 0.0;
    bool initialised_ = false;
    CoroutineHandle moveSequence_;
};

// Makes the mode's controller beside the battle controller and fills its slot.
RescueCitizenController* BuildRescueCitizenMode(Scene& scene, GameController* battle);

}  // namespace rh
