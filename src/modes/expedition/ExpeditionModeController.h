#pragma once
// The Expedition: the chosen train heads run one or two at a time along a map's track, each on a lane of its
// own (the first lane's train is the player's, the second a copy beside it), and every head burns its fuel.
// Each wave spawns its zombies around the lanes; they chase a point beside the lane's train. When a wave's
// kills are in, the player picks an option card for the run's new train core, and the next wave starts. When
// a head runs dry the next waiting head takes over its lane where it stopped; when every lane is dry the run
// offers one refill for an advertisement, after the last regular wave it offers five extra waves the same
// way, and the run ends with the new core stored, one key spent and the normal level started again.
//
// It answers the side-mode contract for the Expedition; its keys and levels are those of the shared key
// profile (BossHuntProfile). The screens around a run meet it through the Expedition hooks: it installs the
// run hooks and opens the pop-ups through the screen hooks (an empty hook is logged and the run goes on).
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/EnemyType.h"
#include "battle/GameState.h"
#include "engine/core/BigInteger.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/utils/WeightedRandomizer.h"
#include "modes/IExtraModeController.h"
#include "modes/expedition/ExpeditionData.h"
#include "modes/expedition/ExpeditionEvents.h"
#include "modes/expedition/ExpeditionRules.h"
#include "shell/StageDatabase.h"

namespace rh {

class ExpeditionBattleLane;
class FiniteStateMachine;
class GameController;
class MapExpedition;
class Prefab;
class Scene;
class Soldier;
class Train;
class TrainHeadInfo;

class ExpeditionModeController : public Component, public IExtraModeController, public EventListenerOwner {
public:
    static constexpr int SHOW_OFFER_EXTRA_WAVE = expedition_rules::SHOW_OFFER_EXTRA_WAVE;
    static constexpr float WAIT_TO_FIRE = 0.5f;
    static constexpr float WAIT_BEFORE_PICK = 1.2f;
    static constexpr int ZOMBIE_PRELOAD = 5;
    static constexpr const char* DECOY_TEMPLATE = "ExpeditionZombieDecoy";

    // Authored.
    const Prefab* trainHeadPrefab = nullptr;
    std::shared_ptr<FiniteStateMachine> zombieFsm;
    Vector2 zombieSpawnPointOffset{12.0f, 6.0f};
    Vector2 zombieSpawnRange{3.0f, 3.0f};
    Vector2 zombieDecoyOffset{5.0f, 1.0f};
    float zombieFollowOffset = 1.0f;
    const Prefab* zombieDecoyPrefab = nullptr;
    float moveSpeed = 5.0f;

    // Run state.
    GameState gameState = GameState::PreBattle;
    int currentLevel = 1;
    int currentWave = 0;
    std::vector<ExpeditionWaveInfo> waveInfoList;
    StageData stageData;
    Train* secondTrain = nullptr;
    Ref<MapExpedition> mapExpedition;
    std::vector<Ref<Soldier>> zombies;
    int killedZombieCount = 0;
    std::vector<TrainHeadInfo*> trainInfos;  // chosen heads still waiting for a lane
    std::vector<Train*> trainList;
    std::vector<std::unique_ptr<ExpeditionBattleLane>> lanes;  // empty between runs
    bool extraFuelOfferShown = false;
    int extraWaveCountLeft = SHOW_OFFER_EXTRA_WAVE;
    int fuelStartPercent = 100;
    double movePercent = 0.0;
    std::vector<int> trainHeadIds;
    int usingLaneCount = 1;
    WeightedRandomizer<EnemyType> enemyRandomizer{10, 0};
    BigInteger hpMultiplier;
    StopBattleEvent stopBattleEvent;
    // The battle controller this mode belongs to (set by the builder).
    GameController* gameController = nullptr;

    ExpeditionModeController();
    ~ExpeditionModeController() override;

    // IExtraModeController.
    void Init() override;
    Coroutine InitBattle(int level) override;
    void OnAgentDead(AgentDeadEvent& e) override;
    void OnUpdated(float dt) override;
    void GotoNormalMode() override;
    int GetKeyCount() override;
    int GetMaxKey() override;
    bool HasKey() override;
    void AddAdsKey() override;
    bool UseKey() override;
    int GetAdsMax() override;
    int GetAdsWatchedCount() override;
    bool IsUnlock() override;
    int GetUnlockStage() override;
    int GetMaxLevel() override;
    int GetCurrentLevel() override { return currentLevel; }
    float GetBattleProgress() override;
    std::string GetBattleProgressInfo() override;
    // The shared battle display's give-up: ends the run without storing the core.
    void GiveUpBattle() override { FinishBattle(false); }
    // Every wave's core pick for a level without playing it; the caller has spent the key.
    void QuickSweep(int level) override;
    std::optional<LevelRewards> GetLevelRewards(int level) override;

    // The chosen head ids, in the order chosen.
    void SetSelectedTrainHeads(const std::vector<int>& ids);
    // A run without the head selection screen: the head in use sets out alone with the first step's bonus.
    void EnterWithHeadInUse(int level);
    void StartBattle();
    // Holds the run: fire and fuel stop.
    void StopBattle();
    void ContinueBattle();
    // Ends the run: a key spent, the level raised when the highest level reached its last wave, and back to
    // the normal level. The new core is stored by the screen that ends the run, before this.
    void FinishBattle(bool isWin);
    void ResetBattle();
    // The close of a wave's core pick.
    void NextWave();
    // The fuel offer's reward: every head again from the offer's percent, the lanes rebuilt where they stopped.
    void GetExtraFuel();
    // The extra-wave offer's reward.
    void ContinueWithExtraWave();
    // The quick sweep's chain of picks: wave `waveIndex` and on, then the result.
    void ContinueShowingSelectCorePanelIfPossible(int waveIndex, std::vector<ExpeditionWaveInfo> waves);
    bool ShouldShowOfferExtraWave() const { return extraWaveCountLeft == SHOW_OFFER_EXTRA_WAVE; }
    // Developer aid: every lane in use with more than 10 s of fuel loses 10 s.
    void TestReduceCountDownTime();

    // The wave being played (null between runs).
    const ExpeditionWaveInfo* CurrentWaveInfo() const;
    // Lanes running a head.
    int LanesInUse() const;
    // The result (isResult) or give-up warning pop-up. Without that screen the core is stored at once and a
    // run ends (logged).
    void ShowResultAndWarning(bool isResult, bool isSweep);

protected:
    void OnDestroy() override;

private:
    static const ExpeditionData* Data();
    void LoadLevelData();
    void InitMap();
    Coroutine InitLanes();
    Coroutine CoGetExtraFuel();
    Coroutine CoFireAfterWait();
    Coroutine CoShowPickAfterWait();
    void StartNewWave();
    void SpawnZombiesWave(int count);
    Soldier* SpawnSingleZombie(ExpeditionBattleLane& lane);
    void OnFuelCountDownUpdate(ExpeditionFuelCountDownUpdateEvent& e);
    void OnFuelCountDownFinish(ExpeditionFuelCountDownFinishEvent& e);
    void ShowFuelOfferOrResult();
    void ClearLanes();
    void DespawnZombies();
    void InstallRunHooks();
    std::vector<ExpeditionBattleLane*> LanesUsing() const;
    GameController* Battle() const;

    bool initialised_ = false;
    bool listening_ = false;
    CoroutineHandle fireSequence_;
    CoroutineHandle pickSequence_;
    CoroutineHandle lanesSequence_;
};

// Makes the Expedition's controller on the scene's battle controller and its in-battle screen on the canvas.
ExpeditionModeController* BuildExpeditionMode(Scene& scene);

}  // namespace rh
