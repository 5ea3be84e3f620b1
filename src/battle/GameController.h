#pragma once
// The battle controller of the gameplay scene: it runs the normal levels and is the hub through which the
// game switches to the other modes and back.
//
// A level belongs to a stage (both counted from 1, saved in the player profile). Starting a level loads its
// map when it differs from the one on screen, puts the train on the map's track and sets it moving and
// firing, spawns the level's first zombies and then one more every spawn interval while fewer than the
// level's maximum are alive, and starts the level's countdown. At the kill target the level is won, except
// on a stage's last level, where the kill target starts a boss fight with its own countdown and only the
// boss's death wins. A countdown that runs out loses the level.
//
// It also answers what the combat code asks of the battle (IBattleContext) for as long as it lives.
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleContext.h"
#include "battle/BattleEvents.h"
#include "battle/EnemyType.h"
#include "battle/GameState.h"
#include "engine/core/Coroutine.h"
#include "engine/world/SplineTrack.h"
#include "framework/process/CountDownProcess.h"
#include "framework/singleton/Singleton.h"
#include "framework/utils/WeightedRandomizer.h"
#include "modes/IExtraModeController.h"
#include "shell/GameMode.h"
#include "shell/StageDatabase.h"

namespace rh {

class AgentDeadEvent;
class BotBattleController;
class GameConfig;
class InBattleBoosterOfferBot;
class GameObject;
class MapData;
class PlayerProfile;
class Train;
struct MapTemplate;
struct ZombieData;

class PostBattleEvent : public GameEvent {
public:
    bool isVictory = false;
};
class CompleteLoadLevelEvent : public GameEvent {};
class GameModeChangeEvent : public GameEvent {
public:
    GameMode gameMode = GameMode::Normal;
};

class GameController : public Singleton<GameController>, public IGameController, public IBattleContext {
public:
    // The seven mode controllers; a mode that is not part of this build has none.
    IExtraModeController* bossHuntController = nullptr;
    IExtraModeController* rescueCitizenController = nullptr;
    IExtraModeController* zombieCaptureController = nullptr;
    IExtraModeController* raidController = nullptr;
    IExtraModeController* survivalCampController = nullptr;
    IExtraModeController* expeditionController = nullptr;
    IExtraModeController* trafficEscapeController = nullptr;

    BotBattleController* botController = nullptr;
    // The bot that carries the in-battle offers (built with the scene; null without it).
    InBattleBoosterOfferBot* inBattleBoosterOfferBot = nullptr;
    Train* train = nullptr;
    SplineTrack* splineComputer = nullptr;
    const ZombieData* zombieData = nullptr;
    GameMode gameMode = GameMode::Normal;
    SplineSample sample;
    std::string buyWagonSound = "wagon_buy";

    GameState state = GameState::PreBattle;
    int currentZombieCount = 0;
    int killZombieCount = 0;
    int spawnedZombieCount = 0;
    int bossCount = 0;
    int Theme = 1;
    static constexpr int ThemeType[2] = {1, 2};

    GameObject* currentMap = nullptr;
    const MapTemplate* currentMapPrefab = nullptr;
    LevelData curLevel;
    StageData curStage;
    std::string bgMusic;
    bool isBossLevel = false;
    bool isBossLevelLost = false;

    const WeightedRandomizer<EnemyType>& EnemyRandomizer() const { return enemyRandomizer; }
    const MapData* mapData() const;

    // The normal level's start: loads the level's map when it changed, then starts the level.
    Coroutine InitBattle(int level) override;
    Coroutine InitBattle() { return InitBattle(0); }
    void StartInitBattle();
    void StartBattle();
    void FinishBattle(bool isWin);
    void NextLevel();
    void ResetBattle();
    void StartBossLevel();
    void SpawnZombie(bool isBoss, bool isRandomPosition, Vector3 position);
    void AddWagons();
    bool MergeWagons();
    // Replaces the map on screen by an instance of `nextMapPrefab` (unless it is the one on screen), runs
    // `initAction` and waits a second of real time.
    Coroutine CoLoadMap(const MapTemplate* nextMapPrefab, std::function<void()> initAction);
    void CheckShowTutorial();

    void StartExtraMode(GameMode extraMode, int level);
    IExtraModeController* GetExtraModeController(GameMode mode) const;
    void SetTrainVisibility(bool isVisible);
    void ChangeTheme(int theme);

    // IBattleContext.
    GameState BattleState() const override { return state; }
    GameMode CurrentGameMode() const override { return gameMode; }
    Vector3 TrainPosition() const override;
    // Where the train is on the track: its head's transform (null without a train).
    Transform* TrainHeadTransform() const;
    void ImpactBarrier() override;
    bool GetCameraForward(Vector3& forward) const override;

    // The last finished level as tracked ("1-2", "3-boss"), whether it was won and the game seconds it took.
    std::string lastFinishedLevel;
    bool lastFinishedWin = false;
    float lastLevelSeconds = 0.0f;

    // What the running countdown shows (-1 when none runs).
    int LevelTimeLeft() const;

protected:
    void Init() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnAgentDead(AgentDeadEvent& e);
    void OnNormalAgentDead(AgentDeadEvent& e);
    void OnLevelTime(int value);
    void OnLevelEnd();
    void RefreshInterstitialSwitch();
    void RunTutorialGates();
    bool CanPayFirstHeadUpgrade() const;
    bool CanPayFirstChipSummon() const;
    void StopSpawnLoop();
    void StopBarrierShakeLoop();
    Coroutine CoSpawnZombies();
    Coroutine CoImpactBarrier();
    std::string LevelName() const;

    GameConfig* gameConfig = nullptr;
    PlayerProfile* playerProfile = nullptr;
    StageDatabase* stageDatabase = nullptr;
    WeightedRandomizer<EnemyType> enemyRandomizer{10, 0};
    CountDownProcessPause levelCountDown;
    CountDownProcessPause bossFightCountDown;
    StopBattleEvent stopBattleEvent;
    ResetBattleEvent resetBattleEvent;
    NextLevelEvent nextLevelEvent;
    PostBattleEvent postBattleEvent;
    CompleteLoadLevelEvent completeLoadLevelEvent;
    GameModeChangeEvent gameModeChangeEvent;
    CoroutineHandle spawnZombieSequence;
    CoroutineHandle impactBarrierSequence;
    double levelStartTime = 0.0;
};

}  // namespace rh
