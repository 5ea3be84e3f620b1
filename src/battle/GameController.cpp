/*
 * Runs the normal levels from loading to result and hands the train over to the extra modes.
 * InitBattle loads the map if it differs, then StartBattle starts the countdown and the spawn and
 * barrier loops. Deaths arrive through OnAgentDead; reaching the kill target wins the level or, on
 * a stage's last level, starts the boss fight. FinishBattle settles the result, and the panels'
 * actions call ResetBattle before the next start. The pair state and gameMode guards these paths:
 * kills count here only in a running normal level, and a mode can start only from one.
 */
#include "battle/GameController.h"

#include <algorithm>
#include <cmath>
#include <concepts>

#include "battle/Agent.h"
#include "battle/BattleTemplates.h"
#include "battle/BossZombie.h"
#include "battle/train/BotBattleController.h"
#include "battle/CameraController.h"
#include "battle/InBattlePanel.h"
#include "battle/LevelMissionPanel.h"
#include "battle/LosePanel.h"
#include "battle/MapController.h"
#include "battle/Soldier.h"
#include "battle/train/Train.h"
#include "battle/WinPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/world/SplineFollower.h"
#include "framework/events/EventManager.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/ui/LoadingUI.h"
#include "progression/PetManager.h"
#include "progression/TrainHeadInfo.h"
#include "progression/TrainHeadManager.h"
#include "progression/UpgradeManager.h"
#include "progression/UpgradeProfile.h"
#include "progression/WeaponManager.h"
#include "services/AdManager.h"
#include "services/AttributionController.h"
#include "services/TrackingManager.h"
#include "shell/BottomPanel.h"
#include "shell/EnemyData.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/LeftPanel.h"
#include "shell/MapData.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "shell/ZombieData.h"
#include "station/chips/ChipSocketData.h"

namespace rh {

namespace {

constexpr int ZOMBIE_PRELOAD = 5;
// Zombies placed at random start between these distances to the side of the track, measured from
// the track point drawn for them.
constexpr float SPAWN_MIN_DISTANCE = 10.0f;
constexpr float SPAWN_MAX_DISTANCE = 15.0f;
constexpr float BOSS_DISTANCE = 10.0f;
constexpr float TUTORIAL_CHECK_DELAY = 2.5f;
constexpr float BARRIER_SHAKE_START = 10.0f;
// Compared with the running tutorial's name in StartBossLevel, where a match doubles the boss
// time.
constexpr const char* BOSS_TUTORIAL = "UseSummonBossFirstTime";

// The panels the controller fills: through the canvas's manager; a panel that is not a canvas panel (or a
// scene without the main screen) is searched for in the scene, hidden ones too, once per scene.
template <class T>
T* FindPanel() {
    if constexpr (std::derived_from<T, BaseUI>) {
        if (UIMainManager* ui = UIMainManager::ExistingInstance()) return ui->GetPanel<T>();
    }
    // Each panel type has its own cache. A search that finds nothing is not remembered, so it is
    // repeated on the next call.
    static Ref<T> found;
    if (!found) found = SceneManager::FindObjectOfType<T>(true);
    return found.Get();
}

// Unit vector from one point to the other, height difference included. Points closer than 1e-6
// give the zero vector instead of a division by almost nothing, and SpawnZombie then leaves the
// rotation as it is.
Vector3 FlatDirection(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    const float m = d.Magnitude();
    return m > 1e-6f ? d / m : Vector3{};
}

}  // namespace

const MapData* GameController::mapData() const { return GameManager::Data<MapData>(); }

void GameController::Init() {
    // The modes that need a set-up before they are entered, in this order.
    for (IExtraModeController* mode : {bossHuntController, rescueCitizenController, raidController,
                                       expeditionController}) {
        if (mode) mode->Init();
    }
}

void GameController::Start() {
    // Registered before the tables are checked, so the context is current even when no battle can
    // run.
    BattleContext::Set(this);
    gameConfig = GameManager::Data<GameConfig>();
    playerProfile = GameManager::Profile<PlayerProfile>();
    stageDatabase = GameManager::Data<StageDatabase>();
    if (!gameConfig || !playerProfile || !stageDatabase) {
        Log::Error("GameController: the game's tables and profile are not loaded; no battle can run");
        return;
    }

    Theme = gameConfig->zombieTheme;
    zombieData = gameConfig->GetZombieDataByTheme(Theme);
    enemyRandomizer = WeightedRandomizer<EnemyType>(10, 0);

    // The callbacks are attached once, here; later code only cancels, sets and launches the two
    // countdowns. Both share the same handlers, so running out of time is a loss in the level and
    // in the boss fight alike.
    for (CountDownProcessPause* countDown : {&levelCountDown, &bossFightCountDown}) {
        countDown->TimeUpdateCallback.Add([this](int value) { OnLevelTime(value); });
        countDown->TerminateCallback.Add([this] { OnLevelEnd(); });
    }

    EventManager::Instance().AddListener(this, &GameController::OnAgentDead);

    state = GameState::PreBattle;
    // Stage and level are copied by value, so the battle works on its own copies until NextLevel
    // replaces them.
    if (const StageData* stage = stageDatabase->GetStageData(playerProfile->currentGameStage)) curStage = *stage;
    if (const LevelData* level = curStage.GetLevelData(playerProfile->currentGameLevel)) curLevel = *level;
    RefreshInterstitialSwitch();

    if (CameraController* camera = CameraController::Instance()) camera->SetCameraByGameMode(GameMode::Normal);
    if (train) train->Init(true);
    if (botController && train) botController->Init(train);

    StartInitBattle();
    TrackingManager::TrackUserProperty("wagon_max", std::to_string(playerProfile->maxWagonCount));
}

void GameController::OnDestroy() {
    // The loops and the countdown callbacks use this object, so they are stopped before it goes
    // away.
    StopSpawnLoop();
    StopBarrierShakeLoop();
    levelCountDown.Cancel();
    bossFightCountDown.Cancel();
    BattleContext::Clear(this);
}

void GameController::Update() {
    if (gameMode == GameMode::Expedition && expeditionController) expeditionController->OnUpdated(Time::deltaTime());
}

// Run at the start and again whenever NextLevel moves to a new stage, since the answer depends on
// the stage alone: with a threshold of 3, stage 2 turns the switch off and stage 3 turns it on.
void GameController::RefreshInterstitialSwitch() {
    if (!playerProfile || !gameConfig) return;
    if (AdManager* ads = AdManager::ExistingInstance())
        ads->SetShouldShowInter(playerProfile->currentGameStage >= gameConfig->levelShowInterAds);
}

void GameController::OnLevelTime(int value) {
    if (value < 0) return;
    if (InBattlePanel* hud = FindPanel<InBattlePanel>()) hud->SetLevelTime(value);
}

void GameController::OnLevelEnd() { FinishBattle(false); }

// Seconds left on whichever countdown is active, the boss fight's being asked first; -1 when
// neither runs or waits, as on a level without a time limit.
int GameController::LevelTimeLeft() const {
    GameManager* gm = GameManager::ExistingInstance();
    if (!gm) return -1;
    // A countdown launched this frame begins on the next pass: it shows its start until then.
    for (const CountDownProcessPause* countDown : {&bossFightCountDown, &levelCountDown}) {
        if (gm->processManager.IsRunning(countDown)) return countDown->Current();
        if (gm->processManager.IsWaiting(countDown)) return countDown->StartNumber();
    }
    return -1;
}

void GameController::StartInitBattle() { StartCoroutine(InitBattle()); }

Coroutine GameController::InitBattle(int) {
    gameMode = GameMode::Normal;
    // Coming back from a mode the state still reads Battle: the normal level is not running again until its map
    // has loaded and StartBattle has run (nothing may start a mode on a map that is being torn down).
    state = GameState::PreBattle;

    // Cleared first, or kinds from the level before could still be drawn.
    enemyRandomizer.ClearElementList();
    for (const EnemySpawnRate& rate : curLevel.enemySpawnRate)
        enemyRandomizer.AddOrUpdateValue(rate.enemy, static_cast<int>(rate.rate));

    const MapData* maps = mapData();
    const MapTemplate* next = maps ? maps->GetMapPrefab(curLevel.mapId) : nullptr;
    // A level on the map already loaded skips the loading, the cover and the tutorial gates, and
    // goes straight to StartBattle.
    if (!currentMapPrefab || currentMapPrefab != next) {
        InBattlePanel* hud = FindPanel<InBattlePanel>();
        if (hud) hud->Hide();
        // The action runs inside CoLoadMap once the new map exists, because the track and the
        // music are read from its MapController. Only this path puts the train back to the start
        // of the track; a retry on the same map merely sets the path again.
        Coroutine load = CoLoadMap(next, [this] {
            MapController* map = currentMap ? currentMap->GetComponent<MapController>() : nullptr;
            splineComputer = map ? map->splineComputer : nullptr;
            bgMusic = map ? map->BackgroundMusic() : std::string("bgm_Theme_Snow");
            if (train && splineComputer) {
                train->SetPath(splineComputer);
                train->SetPathPercent(0.0);
            }
        });
        // Behind the loading cover when the scene has one.
        if (LoadingUI* loading = FindPanel<LoadingUI>()) {
            co_await loading->CoLoading(std::move(load));
        } else {
            co_await std::move(load);
        }
        RunTutorialGates();
        if (hud) hud->Show();
    }

    StartBattle();
    // Raised after StartBattle, so listeners find the state already at Battle and the counters
    // reset.
    EventManager::Instance().Raise(completeLoadLevelEvent);
    gameModeChangeEvent.gameMode = gameMode;
    EventManager::Instance().Raise(gameModeChangeEvent);
    TrackingManager::TrackEvent("play_level", "level",
                                std::to_string(curStage.stage) + "-" + std::to_string(curLevel.level));
}

bool GameController::CanPayFirstHeadUpgrade() const {
    // The guide has the player upgrade the first head of the list while the game stands still: a player
    // without the tickets for it (they come from the side modes) would be held there with no way on. It is
    // offered again at a later level.
    ServiceManager* services = ServiceManager::ExistingInstance();
    TrainHeadManager* heads = services ? services->TrainHeadManager.get() : nullptr;
    const TrainHeadItemData* first = heads ? heads->GetTrainDataByIndex(0) : nullptr;
    if (!first || !first->info || !playerProfile) return false;
    if (playerProfile->CanConsumeTrainTicket(first->info->upgradeCost)) return true;
    Log::Infof("The head upgrade guide waits: an upgrade costs {} tickets and the player has {}",
               first->info->upgradeCost.ToString(), playerProfile->trainTicket.ToString());
    return false;
}

bool GameController::CanPayFirstChipSummon() const {
    // The chip guide holds the game on the single summon, paid in chips: they come from Traffic Escape, which a
    // player may have left before winning any. It is offered again at a later level.
    const ChipSummonData* summon = GameManager::Data<ChipSummonData>();
    if (!summon || !playerProfile) return false;
    if (playerProfile->CanConsumeChip(BigInteger(summon->summonX1Price))) return true;
    Log::Infof("The chip guide waits: a summon costs {} chips and the player has {}", summon->summonX1Price,
               playerProfile->currentChip.ToString());
    return false;
}

// The gates are not exclusive: one pass can ask for several tutorials, in the order below. Some
// open at a stage number, while others follow from completing an earlier guide.
void GameController::RunTutorialGates() {
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (!tutorial || !gameConfig || !playerProfile) return;
    const int stage = playerProfile->currentGameStage;
    // Each condition is worked out before the call, so a closed gate costs nothing more.
    const auto gate = [](bool open, const char* name) {
        if (open) ScreenHooks::StartTutorial(name);
    };
    if (!tutorial->isCompleteBuyAndMerge && !tutorial->isCompleteStartGame) {
        ScreenHooks::CloseOtherPopups();
        ScreenHooks::StartTutorial("StartGame");
    }
    gate(!tutorial->isCompleteSummonWeapon && tutorial->isCompleteSummonPet && stage >= gameConfig->stageEnableEquipWeapon,
         "SummonWeapon");
    gate(!tutorial->isCompleteZombieCapture && stage >= gameConfig->stageUnlockZombieCapture,
         "FirstTimeZombieCapture");
    gate(tutorial->isCompleteZombieCapture && !tutorial->isCompleteZombieLab, "FirstTimeZombieLabUpgrade");
    gate(!tutorial->isCompleteSurvivalCamp && stage >= gameConfig->stageUnlockSurvivalCamp, "FirstTimeSurvivalIsland");
    gate(!tutorial->isCompleteExpedition && stage >= gameConfig->stageUnlockExpedition, "Expedition");
    gate(tutorial->isCompleteExpedition && !tutorial->isCompleteTrainCore, "TrainCore");
    gate(!tutorial->isCompleteRescue && stage >= gameConfig->stageUnlockRescueCitizen, "FirstTimeRescue");
    // The price check stands last in the condition, so its log line appears only when the guide is
    // otherwise due. The chip guide below does the same.
    gate(!tutorial->isCompleteUpgradeTrainHead && tutorial->isCompleteRescue && CanPayFirstHeadUpgrade(),
         "FirstTimeUpgradeTrainHead");
    gate(!tutorial->isCompleteTrainEscape && stage >= gameConfig->stageUnlockChipSocket, "FirstTimeNanoTrain");
    gate(tutorial->isCompleteTrainEscape && !tutorial->isCompleteChipSocket && CanPayFirstChipSummon(),
         "FirstTimeChipSocket");
}

Coroutine GameController::CoLoadMap(const MapTemplate* nextMapPrefab, std::function<void()> initAction) {
    // The old map is destroyed and the frame's end awaited before the next one is created.
    // Clearing currentMap also makes the second test true, so the new map is built there.
    if (currentMap && currentMapPrefab != nextMapPrefab) {
        Destroy(currentMap);
        currentMap = nullptr;
        co_await WaitForEndOfFrame{};
    }
    // With the wanted map already standing, both blocks are skipped and only the action and the
    // final wait remain.
    if (!currentMap || currentMapPrefab != nextMapPrefab) {
        currentMapPrefab = nextMapPrefab;
        currentMap = MapController::InstantiateMap(nextMapPrefab);
        co_await WaitForEndOfFrame{};
    }
    if (initAction) initAction();
    // Real time, so the wait also ends while the game's time is stopped.
    co_await WaitForSecondsRealtime{1.0f};
}

// Starts the current level on the map that is already loaded. InitBattle calls it for a new level
// and the lose panel's action for a retry. It does not clear the kill count: ResetBattle does
// that, and both panel actions run it first.
void GameController::StartBattle() {
    if (!gameConfig || !playerProfile) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->ChangeBackgroundMusic(bgMusic, 1.0f, true);
    state = GameState::Battle;
    levelStartTime = Time::time();

    if (train && splineComputer) train->SetPath(splineComputer);
    if (CameraController* camera = CameraController::Instance()) {
        // Drops whatever the last battle added, such as a boss, and leaves the train's head as the
        // only target.
        camera->ClearCameraTargets();
        if (Transform* head = TrainHeadTransform()) camera->AddCameraTarget(head, 1.0f, 1.0f);
    }
    if (MapController* map = MapController::Instance()) {
        map->SetBarrierView(true);
        map->ShowBarrier();
    }
    if (train) {
        train->Move();
        train->SetFire(true);
    }

    // Must come before the first zombies below, since SpawnZombie raises these counters itself.
    currentZombieCount = 0;
    spawnedZombieCount = 0;
    bossCount = 0;
    isBossLevel = false;

    for (int i = 0; i < curLevel.initEnemy; ++i)
        SpawnZombie(false, true, {});

    // Only the last level of a stage whose boss fight was lost has no time limit. On that level
    // OnNormalAgentDead does not start the boss by itself either, so play goes on past the kill
    // target. The level before it, or the same level before any boss loss, is timed.
    const bool isTimeLimited = !(curStage.IsLastLevel(curLevel.level) && isBossLevelLost);
    if (InBattlePanel* hud = FindPanel<InBattlePanel>())
        hud->SetNormalLevelInfo(curStage.stage, curLevel.level, curLevel, isTimeLimited);
    if (LeftPanel* left = FindPanel<LeftPanel>())
        left->SetWagonInfo(static_cast<int>(playerProfile->wagons.size()), playerProfile->maxWagonCount);

    if (isTimeLimited) {
        if (GameManager* gm = GameManager::ExistingInstance()) {
            // Cancelled before it is set again, so a countdown still running from the last battle
            // cannot carry on into this one.
            levelCountDown.Cancel();
            levelCountDown.SetInfo(static_cast<int>(curLevel.timeOut), 0);
            gm->processManager.LaunchProcess(&levelCountDown);
        }
    }

    // The old loop is stopped first; two loops at once would double the spawn rate.
    StopSpawnLoop();
    spawnZombieSequence = StartCoroutine(CoSpawnZombies());

    if (LevelMissionPanel* mission = FindPanel<LevelMissionPanel>())
        mission->SetInfosAndShow(curStage.stage, curLevel.level, curLevel.targetEnemyKill, curLevel.timeOut, false);

    StopBarrierShakeLoop();
    impactBarrierSequence = StartCoroutine(CoImpactBarrier());
}

Coroutine GameController::CoSpawnZombies() {
    // Read once when the loop starts, while curLevel.maxEnemy is read on each pass.
    const float interval = gameConfig ? gameConfig->spawnZombieInterval : 1.0f;
    while (true) {
        co_await WaitForSeconds{interval};
        // At the limit the turn is skipped, not saved up: with a maximum of 20 and 20 alive
        // nothing spawns, and the next chance comes one full interval later.
        if (currentZombieCount < curLevel.maxEnemy) SpawnZombie(false, true, {});
    }
}

Coroutine GameController::CoImpactBarrier() {
    // The first shake comes 10 seconds into the battle, and later ones follow at random gaps
    // between 1 and 2 seconds.
    co_await WaitForSeconds{BARRIER_SHAKE_START};
    while (true) {
        if (MapController* map = MapController::Instance()) map->ImpactBarrier();
        co_await WaitForSeconds{Random::Range(1.0f, 2.0f)};
    }
}

void GameController::StopSpawnLoop() {
    if (spawnZombieSequence) StopCoroutine(spawnZombieSequence);
    // An emptied handle makes a second stop do nothing, which matters because several paths stop
    // the loop.
    spawnZombieSequence = {};
}

void GameController::StopBarrierShakeLoop() {
    if (impactBarrierSequence) StopCoroutine(impactBarrierSequence);
    impactBarrierSequence = {};
}

// Places one enemy, sets it up and starts its behaviour. A random position is taken beside the
// track; otherwise the given point is used and the enemy heads for the train. Any missing table,
// template or track returns before the counters change, so a failed spawn does not count as a
// living zombie.
void GameController::SpawnZombie(bool isBoss, bool isRandomPosition, Vector3 position) {
    if (!zombieData) {
        Log::Error("GameController: no zombie templates for the current theme");
        return;
    }
    const EnemyData* enemies = GameManager::Data<EnemyData>();
    if (!enemies) return;

    Vector3 spawnPoint;
    Vector3 destination;
    Vector3 facing;
    if (isRandomPosition) {
        if (!splineComputer) {
            Log::Error("GameController: no track on the map to spawn zombies along");
            return;
        }
        splineComputer->Evaluate(Random::Range(0.0f, 1.0f), sample);
        // The start lies against the track point's right axis, so facing along that axis looks
        // back at the track. A draw of 12 puts the zombie 12 units from the point it walks to.
        spawnPoint = sample.position - sample.right * Random::Range(SPAWN_MIN_DISTANCE, SPAWN_MAX_DISTANCE);
        destination = sample.position;
        facing = sample.right;
    } else {
        spawnPoint = position;
        destination = TrainPosition();
        facing = FlatDirection(spawnPoint, destination);
    }

    const std::string* templateName = nullptr;
    const RawEnemy* row = nullptr;
    // Stays Boss1 for a boss, so the error message below also has a type to report.
    EnemyType type = EnemyType::Boss1;
    if (isBoss) {
        templateName = zombieData->GetRandomBossPrefab();
        // The template is drawn at random but the figures come from this one row, so bosses of a
        // theme differ in looks and not in base values.
        row = enemies->GetEnemyData(EnemyType::Boss1);
    } else {
        type = enemyRandomizer.GetRandom();
        templateName = zombieData->GetNormalZombiePrefab(type);
        row = enemies->GetEnemyData(type);
    }
    if (!templateName || !row) {
        Log::Errorf("GameController: no zombie template or enemy row for type {}", static_cast<int>(type));
        return;
    }
    const Prefab* prefab = Resources::Load(*templateName);
    Soldier* soldier = prefab ? FastPoolExtension::Spawn<Soldier>(prefab, spawnPoint, nullptr, ZOMBIE_PRELOAD) : nullptr;
    if (!soldier) {
        Log::Errorf("GameController: the zombie template {} cannot be spawned", *templateName);
        return;
    }
    // Bosses are counted apart and so take no place under the level's maximum of ordinary zombies.
    if (isBoss)
        ++bossCount;
    else {
        ++currentZombieCount;
        ++spawnedZombieCount;
    }
    if (facing.SqrMagnitude() > 0.0f) soldier->transform().SetForward(facing);
    soldier->SetBoss(isBoss);

    // A separate AgentInfo is scaled for this enemy, and the table's row stays as it was for the
    // next spawn.
    AgentInfo info(*row);
    info.gold.Value = info.gold.Value * curLevel.goldBonusMultiplier.Value / BigInteger(100);
    // The multiplier is a percent, and multiplying before dividing keeps precision: 250 hit points
    // at 130 give 32500 / 100 = 325. Fractions are dropped, so 7 at 150 gives 10.
    info.Hp.Value = info.Hp.Value * curLevel.hpBonusMultiplier.Value / BigInteger(100);
    soldier->SetInfo(TeamType::Enemy, info);
    // The destination is set before StartFsm, so the behaviour has its goal from its first step.
    soldier->destination = destination;
    soldier->StartFsm();

    if (isBoss) {
        if (CameraController* camera = CameraController::Instance())
            camera->AddCameraTarget(&soldier->transform(), 1.0f, 1.0f);
        Tween::DelayedCall(TUTORIAL_CHECK_DELAY, [this] { CheckShowTutorial(); }, true).SetTarget(this);
    }
}

// Runs 2.5 seconds after a boss appears. A player whose attack booster is already running has
// shown that they know it, so the guide is marked complete without being displayed.
void GameController::CheckShowTutorial() {
    TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (!tutorial || tutorial->isCompleteUseBooster) return;
    ServiceManager* services = ServiceManager::ExistingInstance();
    const bool boosterRunning =
        services && services->BoosterManager && services->BoosterManager->IsBoosterRunning(BoosterType::BonusAttack);
    if (!boosterRunning)
        ScreenHooks::StartTutorial("UseBoosterCountDown");
    else
        tutorial->isCompleteUseBooster = true;
}

void GameController::OnAgentDead(AgentDeadEvent& e) {
    switch (gameMode) {
        case GameMode::Normal:
            OnNormalAgentDead(e);
            break;
        case GameMode::BossHunt:
        case GameMode::RescueCitizen:
        case GameMode::Raid:
        case GameMode::Expedition:
            if (IExtraModeController* mode = GetExtraModeController(gameMode)) mode->OnAgentDead(e);
            // The other side modes fall to the default case and get no death events from here.
            break;
        default:
            break;
    }
}

void GameController::OnNormalAgentDead(AgentDeadEvent& e) {
    // Once FinishBattle has set GameOver, late deaths are ignored and cannot finish the level
    // twice.
    if (state != GameState::Battle) return;
    if (dynamic_cast<Soldier*>(e.deadAgent)) {
        --currentZombieCount;
        ++killZombieCount;
        // The display stops at the target even when kills go on, as they do after a lost boss
        // fight.
        if (killZombieCount <= curLevel.targetEnemyKill) {
            if (InBattlePanel* hud = FindPanel<InBattlePanel>()) hud->SetEnemyCount(killZombieCount);
        }
        // isBossLevel keeps kills during the boss fight from ending it here; the win then comes
        // from the boss's own death, below.
        if (killZombieCount >= curLevel.targetEnemyKill && !isBossLevel && !isBossLevelLost) {
            if (curStage.IsLastLevel(curLevel.level))
                StartBossLevel();
            else
                FinishBattle(true);
        }
    }
    if (auto* boss = dynamic_cast<BossZombie*>(e.deadAgent)) {
        --bossCount;
        if (isBossLevel) FinishBattle(true);
        if (CameraController* camera = CameraController::Instance()) camera->RemoveCameraTarget(&boss->transform());
    }
}

// Switches the running level to its boss fight: the level's countdown gives way to the boss's, the
// boss appears beside the train, and the train stops.
void GameController::StartBossLevel() {
    if (!gameConfig) return;
    // Set at the start because FinishBattle uses it to choose the countdown to cancel and the name
    // to track.
    isBossLevel = true;
    GameManager* gm = GameManager::ExistingInstance();
    levelCountDown.Cancel();

    int bossTime = gameConfig->bossFightTime;
    // A configured 30 seconds becomes 60 while the guide is open, and the display receives the
    // doubled value too.
    if (ScreenHooks::RunningTutorial() == BOSS_TUTORIAL) bossTime *= 2;
    if (gm) {
        bossFightCountDown.Cancel();
        bossFightCountDown.SetInfo(bossTime, 0);
        gm->processManager.LaunchProcess(&bossFightCountDown);
    }
    if (InBattlePanel* hud = FindPanel<InBattlePanel>()) hud->SetBossLevel(bossTime);

    if (Transform* head = TrainHeadTransform()) {
        // Ten units from the head against its right axis, the same side from which random zombies
        // reach the track.
        const Vector3 at = head->position() - head->right() * BOSS_DISTANCE;
        SpawnZombie(true, false, at);
    }
    if (train) train->Stop();
}

std::string GameController::LevelName() const {
    return std::to_string(curStage.stage) + "-" + std::to_string(curLevel.level);
}

void GameController::FinishBattle(bool isWin) {
    // A second call, for instance after the level has ended, changes nothing but the barrier loop.
    if (state != GameState::Battle) {
        StopBarrierShakeLoop();
        return;
    }
    GameManager* gm = GameManager::ExistingInstance();
    std::string trackedLevel;
    if (isBossLevel) {
        bossFightCountDown.Cancel();
        // Remembered across the retry, where StartBattle uses it to drop the time limit; winning
        // the boss fight clears it.
        isBossLevelLost = !isWin;
        trackedLevel = std::to_string(curStage.stage) + "-boss";
    } else {
        levelCountDown.Cancel();
        trackedLevel = LevelName();
    }
    TrackingManager::TrackEvent("finish_level", "level", trackedLevel, "result", isWin ? "Win" : "Lose");
    // Kept apart from curLevel because on a win NextLevel moves curLevel on before postBattleEvent
    // is raised.
    lastFinishedLevel = trackedLevel;
    lastFinishedWin = isWin;
    lastLevelSeconds = static_cast<float>(Time::time() - levelStartTime);

    // Changed before any event goes out, so a listener that causes another death or finish meets
    // the guards and not a second result.
    state = GameState::GameOver;
    if (train) {
        train->Stop();
        train->SetFire(false);
    }
    StopSpawnLoop();

    EventManager::Instance().Raise(stopBattleEvent);
    postBattleEvent.isVictory = isWin;

    if (isWin) {
        if (train) train->ActiveFatality();
        WinPanelShowRequest request;
        const int stage = curStage.stage;
        const int level = curLevel.level;
        // The rewards and targets are gathered before NextLevel, which would otherwise make the
        // panel describe the coming level.
        if (stageDatabase) request.listItems = stageDatabase->GetLevelReward(stage, level);
        if (ServiceManager* services = ServiceManager::ExistingInstance(); services && services->QuestManager) {
            services->QuestManager->AddOrSetQuestProgress(QuestType::ClearStage,
                                                          std::to_string(stage) + "-" + std::to_string(level));
            services->QuestManager->AddOrSetQuestProgress(QuestType::ClearLevelQuantity, "1");
        }
        request.targetEnemy = curLevel.targetEnemyKill;
        request.timeOut = static_cast<int>(curLevel.timeOut);
        request.isBossLevel = isBossLevel;
        WinPanel* win = FindPanel<WinPanel>();
        request.delayBeforeShowing = win && win->IsVisible() ? 0.5f : -1.0f;
        // Runs later, when curLevel is already the next level, so InitBattle loads that level's
        // map if it differs.
        request.nextAction = [this] {
            ResetBattle();
            StartInitBattle();
        };
        NextLevel();
        // The level just won is kept at once, so that a crash before the next automatic save loses nothing.
        if (gm) gm->SaveProfileData();
        if (win) win->SetInfosAndShow(std::move(request));
    } else {
        if (MapController* map = MapController::Instance()) map->DestroyBarrier();
        if (LosePanel* lose = FindPanel<LosePanel>()) {
            lose->SetInfosAndShow(
                [this] {
                    ResetBattle();
                    StartBattle();
                },
                curLevel.targetEnemyKill, curLevel.timeOut, isBossLevel, -1);
        }
    }
    EventManager::Instance().Raise(postBattleEvent);
    StopBarrierShakeLoop();
}

// Advances the profile by one level and rolls over at the end of a stage: in a stage of 5 levels,
// level 5 becomes 6, which has no data, so the profile moves to level 1 of the next stage.
void GameController::NextLevel() {
    if (!playerProfile || !stageDatabase) return;
    ++playerProfile->currentGameLevel;
    const LevelData* next = curStage.GetLevelData(playerProfile->currentGameLevel);
    if (!next) {
        // Reported before the stage number is raised, so the event carries the stage just
        // completed.
        if (AttributionController* attribution = AttributionController::ExistingInstance())
            attribution->TrackStageEvent(playerProfile->currentGameStage);
        playerProfile->currentGameLevel = 1;
        ++playerProfile->currentGameStage;
        if (const StageData* stage = stageDatabase->GetStageData(playerProfile->currentGameStage)) curStage = *stage;
        next = curStage.GetLevelData(1);
        RefreshInterstitialSwitch();
    }
    EventManager::Instance().Raise(nextLevelEvent);
    if (ServiceManager* services = ServiceManager::ExistingInstance()) {
        // The slot checks follow the profile's change, so they can see the new stage.
        if (services->PetManager) services->PetManager->CheckUnlockSlotEquipPet();
        if (services->WeaponManager) services->WeaponManager->CheckUnlockSlotEquipWeapon();
    }
    // Copied last: listeners of nextLevelEvent see the new level in the profile while curLevel
    // still holds the old one.
    if (next) curLevel = *next;
}

// Clears the counters and tells listeners to drop the old battle. It starts nothing; callers
// follow it with StartBattle, StartInitBattle or a mode's own InitBattle.
void GameController::ResetBattle() {
    currentZombieCount = 0;
    killZombieCount = 0;
    bossCount = 0;
    StopSpawnLoop();
    levelCountDown.Cancel();
    EventManager::Instance().Raise(resetBattleEvent);
}

void GameController::AddWagons() {
    if (!train || !playerProfile) return;
    ServiceManager* services = ServiceManager::ExistingInstance();
    // The upgrade sets how many wagons one purchase brings. A bonus of 3 adds three wagons of the
    // same level, with one sound and a quest progress of 3.
    const int count =
        services && services->UpgradeManager ? services->UpgradeManager->GetCurrentUpgradeBonus(UpgradeType::BuyWagon) : 1;
    const UpgradeProfile* upgrades = GameManager::Profile<UpgradeProfile>();
    const int level = upgrades ? upgrades->levelWagonBuy : 1;
    for (int i = 0; i < count; ++i)
        train->SpawnWagon(level);
    train->RePositionTail();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(buyWagonSound, 1.0f);
    // The profile takes its list from the train itself after the wagons are added, and the label
    // below then counts that list.
    playerProfile->SetWagons(train->WagonLevels());
    if (LeftPanel* left = FindPanel<LeftPanel>())
        left->SetWagonInfo(static_cast<int>(playerProfile->wagons.size()), playerProfile->maxWagonCount);
    if (services && services->QuestManager)
        services->QuestManager->AddOrSetQuestProgress(QuestType::BuyWagon, std::to_string(count));
}

bool GameController::MergeWagons() { return train && train->MergeWagons(); }

void GameController::StartExtraMode(GameMode extraMode, int level) {
    // The state stays at Battle inside a mode, so the test on gameMode is what refuses a second
    // mode while one is running.
    if (state != GameState::Battle || gameMode != GameMode::Normal) {
        Log::Warningf("GameController: the mode {} starts only from a running normal level",
                      static_cast<int>(extraMode));
        return;
    }
    // Looked up before anything is stopped, so an unavailable mode leaves the normal level running
    // untouched.
    IExtraModeController* mode = GetExtraModeController(extraMode);
    if (!mode) {
        Log::Errorf("GameController: the mode {} is not available", static_cast<int>(extraMode));
        return;
    }
    // Set before the normal level is taken down, so deaths raised by the steps below are not
    // counted as its kills.
    gameMode = extraMode;
    ScreenHooks::HideMainTabs();
    if (BottomPanel* bottom = FindPanel<BottomPanel>()) bottom->Hide();
    if (InBattlePanel* hud = FindPanel<InBattlePanel>()) hud->Hide();
    levelCountDown.Cancel();
    bossFightCountDown.Cancel();
    if (train) {
        train->Stop();
        train->SetFire(false);
    }
    EventManager::Instance().Raise(stopBattleEvent);
    ResetBattle();
    StopBarrierShakeLoop();
    StartCoroutine(mode->InitBattle(level));
    gameModeChangeEvent.gameMode = gameMode;
    EventManager::Instance().Raise(gameModeChangeEvent);
}

// Null for Normal and for a mode whose controller is not assigned, so callers test the result.
IExtraModeController* GameController::GetExtraModeController(GameMode mode) const {
    switch (mode) {
        case GameMode::BossHunt:
            return bossHuntController;
        case GameMode::RescueCitizen:
            return rescueCitizenController;
        case GameMode::ZombieCapture:
            return zombieCaptureController;
        case GameMode::Raid:
            return raidController;
        case GameMode::SurvivalCamp:
            return survivalCampController;
        case GameMode::Expedition:
            return expeditionController;
        case GameMode::TrafficEscape:
            return trafficEscapeController;
        default:
            return nullptr;
    }
}

void GameController::SetTrainVisibility(bool isVisible) {
    if (train) train->SetTrainVisibility(isVisible);
}

void GameController::ChangeTheme(int theme) {
    Theme = theme;
    // Affects the zombies spawned from now on; without a configuration the templates in use are
    // kept.
    if (gameConfig) zombieData = gameConfig->GetZombieDataByTheme(theme);
}

Transform* GameController::TrainHeadTransform() const {
    if (!train) return nullptr;
    // The head runs the track; the train's own object stays where the scene put it.
    if (SplineFollower* follower = train->Follower()) return &follower->transform();
    return &train->transform();
}

Vector3 GameController::TrainPosition() const {
    const Transform* head = TrainHeadTransform();
    // Without a train this is the origin, which SpawnZombie would then use as the destination.
    return head ? head->position() : Vector3{};
}

void GameController::ImpactBarrier() {
    if (MapController* map = MapController::Instance()) map->ImpactBarrier();
}

bool GameController::GetCameraForward(Vector3& forward) const {
    return CameraController::GetMainCameraForward(forward);
}

}  // namespace rh
