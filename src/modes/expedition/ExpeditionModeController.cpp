/*
 * Runs an Expedition from map loading to the return to the normal level. Each train in use gets a
 * lane that carries one head at a time and draws its own zombies; kills move the run on to the
 * next wave, and empty fuel moves it on to the next head, the refill offer or the result. Screens
 * are opened through ExpeditionScreenHooks and answer through the run hooks installed here. The
 * lanes list and gameState tie it together: an empty list means no run is going on. Heads must be
 * selected before InitBattle, which turns back without them.
 */
#include "modes/expedition/ExpeditionModeController.h"

#include <fmt/format.h>
#include <algorithm>

#include "battle/AgentInfo.h"
#include "battle/BattleTemplates.h"
#include "battle/CameraController.h"
#include "battle/GameController.h"
#include "battle/MapController.h"
#include "battle/Soldier.h"
#include "battle/SoldierFsmSteps.h"
#include "battle/train/BotBattleController.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "framework/fsm/FiniteStateMachine.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/ui/LoadingUI.h"
#include "modes/BossHuntData.h"
#include "modes/BossHuntProfile.h"
#include "modes/common/BossRaidPanel.h"
#include "modes/common/ExtraModeInBattlePanel.h"
#include "modes/common/ModePanels.h"
#include "modes/expedition/E_BaseBonusProcessSelectTrainData.h"
#include "modes/expedition/ExpeditionBattleLane.h"
#include "modes/expedition/ExpeditionHooks.h"
#include "modes/expedition/ExpeditionInBattlePanel.h"
#include "modes/expedition/MapExpedition.h"
#include "progression/TrainHeadInfo.h"
#include "progression/TrainHeadProfile.h"
#include "services/TrackingManager.h"
#include "shell/EnemyData.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/MapData.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/ZombieData.h"

namespace rh {

namespace {

// The profile, table, screen and camera look-ups here can all give null, and the methods below
// test them before use. Processes is the exception: its result is handed to the lanes as it is.
BossHuntProfile* Keys() {
    return GameManager::Profile<BossHuntProfile>();
}
const BossHuntData* KeyData() {
    return GameManager::Data<BossHuntData>();
}
TrainCoreManager* Cores() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services && services->TrainCoreManager ? services->TrainCoreManager.get() : nullptr;
}
ExpeditionInBattlePanel* Hud() {
    return FindModePanel<ExpeditionInBattlePanel>();
}
ProcessManager* Processes() {
    GameManager* gm = GameManager::ExistingInstance();
    return gm ? &gm->processManager : nullptr;
}
CameraController* ModeCamera() {
    return CameraController::Instance();
}
// Camera targets are added and removed by this transform, so both sides must go through here to
// name the same one. The follower is preferred, the train's own transform is the fallback, and no
// train gives null.
Transform* HeadOf(Train* train) {
    if (!train) return nullptr;
    if (SplineFollower* follower = train->Follower()) return &follower->transform();
    return &train->transform();
}

// Expedition zombies run after their lane's chase point.
std::shared_ptr<FiniteStateMachine> ChaseStateMachine() {
    // Built on the first call and shared by all the zombies. What differs between them, the point
    // to chase, is kept on each soldier and not in the machine.
    static const std::shared_ptr<FiniteStateMachine> fsm = [] {
        auto machine = std::make_shared<FiniteStateMachine>("ExpeditionZombieChase");
        auto chase = std::make_shared<FsmState>("Chase");
        chase->enterActions.push_back(std::make_shared<ChaseStartAction>());
        chase->updateActions.push_back(std::make_shared<ChaseUpdateAction>());
        machine->SetInitialState(chase);
        return machine;
    }();
    return fsm;
}

// The controller whose run hooks are installed: a scene's controller that goes after the next scene's has
// installed its own leaves those alone.
ExpeditionModeController* hooksOwner = nullptr;

}  // namespace

ExpeditionModeController::ExpeditionModeController() {
    zombies.reserve(100);
}

ExpeditionModeController::~ExpeditionModeController() = default;

const ExpeditionData* ExpeditionModeController::Data() {
    return GameManager::Data<ExpeditionData>();
}

// The controller set by the builder comes first; the running instance is only a fallback. Callers
// must still expect null.
GameController* ExpeditionModeController::Battle() const {
    return gameController ? gameController : GameController::ExistingInstance();
}

// Later calls do nothing. The level is read from the profile before LoadLevelData, which works
// from currentLevel.
void ExpeditionModeController::Init() {
    if (initialised_) return;
    initialised_ = true;
    if (const BossHuntProfile* keys = Keys()) currentLevel = keys->expeditionLevel;
    LoadLevelData();
    gameState = GameState::PreBattle;
    zombies.clear();
    // Without a decoy template an empty object is registered under that name, so the load on the
    // next line has something to find. The order of the two lines matters.
    if (!Resources::Load(DECOY_TEMPLATE)) Resources::Register(DECOY_TEMPLATE, [](GameObject&) {});
    if (!zombieDecoyPrefab) zombieDecoyPrefab = Resources::Load(DECOY_TEMPLATE);
    if (!trainHeadPrefab) trainHeadPrefab = Resources::Load(battle_templates::TRAIN);
    if (!zombieFsm) zombieFsm = ChaseStateMachine();
    InstallRunHooks();
}

void ExpeditionModeController::InstallRunHooks() {
    hooksOwner = this;
    // Each hook holds a Ref and tests it, so a screen that answers after this controller has gone
    // calls nothing.
    Ref<ExpeditionModeController> self(this);
    ExpeditionRunHooks& hooks = GetExpeditionRunHooks();
    hooks.setSelectedTrainHeads = [self](const std::vector<int>& ids) {
        if (self) self->SetSelectedTrainHeads(ids);
    };
    hooks.stopBattle = [self] {
        if (self) self->StopBattle();
    };
    hooks.continueBattle = [self] {
        if (self) self->ContinueBattle();
    };
    hooks.finishBattle = [self](bool isWin) {
        if (self) self->FinishBattle(isWin);
    };
    hooks.getExtraFuel = [self] {
        if (self) self->GetExtraFuel();
    };
    hooks.continueWithExtraWave = [self] {
        if (self) self->ContinueWithExtraWave();
    };
    hooks.nextWave = [self] {
        if (self) self->NextWave();
    };
}

void ExpeditionModeController::OnDestroy() {
    ClearLanes();
    if (hooksOwner == this) {
        hooksOwner = nullptr;
        GetExpeditionRunHooks() = {};
    }
    // A controller destroyed in the middle of a run has not been through ResetBattle, so its fuel
    // listeners are dropped here.
    EventManager::Instance().RemoveAllListeners(this);
}

// Rebuilds everything that depends on currentLevel: the waves, the stage row and the enemy
// weights. Call it after each change of level. Without a table the wave list is left empty, which
// InitBattle takes as a reason to go back to the normal level.
void ExpeditionModeController::LoadLevelData() {
    const ExpeditionData* data = Data();
    if (!data) {
        Log::Error("ExpeditionModeController: no Expedition table; the mode has no waves");
        waveInfoList.clear();
        return;
    }
    auto [stage, waves] = data->GetAllWavesData(currentLevel);
    waveInfoList = std::move(waves);
    // Reset first, so that a missing row leaves no levels from the stage before. SpawnZombiesWave
    // then falls back to unchanged health.
    stageData = StageData{};
    if (StageDatabase* stages = GameManager::Data<StageDatabase>()) {
        if (const StageData* row = stages->GetStageData(stage)) stageData = *row;
    }
    // A fresh randomizer, since weights from the previous level would otherwise stay in the draw.
    // The weights come from the last level of the stage and are whole numbers: a rate of 2.9 would
    // count as 2.
    enemyRandomizer = WeightedRandomizer<EnemyType>(10, 0);
    if (!stageData.levels.empty()) {
        for (const EnemySpawnRate& rate : stageData.levels.back().enemySpawnRate)
            enemyRandomizer.AddOrUpdateValue(rate.enemy, static_cast<int>(rate.rate));
    }
}

// ---- the contract ----

int ExpeditionModeController::GetKeyCount() {
    const BossHuntProfile* keys = Keys();
    return keys ? keys->expeditionKeyCount : 0;
}
int ExpeditionModeController::GetMaxKey() {
    const BossHuntData* data = KeyData();
    return data ? data->maxKey : 0;
}
bool ExpeditionModeController::HasKey() {
    const BossHuntProfile* keys = Keys();
    return keys && keys->HasExpeditionKey();
}
// The watched count goes up only together with a granted key. The daily maximum is not applied
// here; GetAdsMax and GetAdsWatchedCount give a caller both numbers to compare.
void ExpeditionModeController::AddAdsKey() {
    BossHuntProfile* keys = Keys();
    const BossHuntData* data = KeyData();
    if (!keys || !data) return;
    keys->AddExpeditionKey(data->adsKey);
    ++keys->expeditionAdsWatched;
}
bool ExpeditionModeController::UseKey() {
    BossHuntProfile* keys = Keys();
    return keys && keys->UseExpeditionKey(1);
}
int ExpeditionModeController::GetAdsMax() {
    const BossHuntData* data = KeyData();
    return data ? data->maxAdsPerDay : 0;
}
int ExpeditionModeController::GetAdsWatchedCount() {
    const BossHuntProfile* keys = Keys();
    return keys ? keys->expeditionAdsWatched : 0;
}
// Without a player profile the mode stays locked. Without a config the unlock stage is 0, so a
// player at stage 0 or later has it open.
bool ExpeditionModeController::IsUnlock() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    return player && player->currentGameStage >= GetUnlockStage();
}
int ExpeditionModeController::GetUnlockStage() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    return config ? config->stageUnlockExpedition : 0;
}
int ExpeditionModeController::GetMaxLevel() {
    const BossHuntProfile* keys = Keys();
    return keys ? keys->expeditionLevel : 1;
}

float ExpeditionModeController::GetBattleProgress() {
    const ExpeditionData* data = Data();
    // A table without waves has no progress to show.
    if (!data || data->wavePerLevel <= 0) return 0.0f;
    // currentWave counts from 0, so this is the share of waves already passed: during the third of
    // ten waves it is 2 / 10 = 0.2.
    return static_cast<float>(currentWave) / static_cast<float>(data->wavePerLevel);
}

std::string ExpeditionModeController::GetBattleProgressInfo() {
    const ExpeditionData* data = Data();
    return fmt::format("{}/{}", currentWave, data ? data->wavePerLevel : 0);
}

// The reward is as many core items as the level's number: level 7 gives 7. It needs no table, so
// there is a value for whatever level is asked.
std::optional<IExtraModeController::LevelRewards> ExpeditionModeController::GetLevelRewards(int level) {
    LevelRewards rewards;
    rewards[ItemType::CoreItem] = BigInteger(level);
    return rewards;
}

// ---- the run ----

void ExpeditionModeController::SetSelectedTrainHeads(const std::vector<int>& ids) {
    // The ids are kept whole beside the queue of infos. The lanes use the queue up as the run goes
    // on, and a refill builds it again from these ids. An id the profile doesn't know stays in
    // this list but never enters the queue.
    trainHeadIds = ids;
    trainInfos.clear();
    const TrainHeadProfile* heads = GameManager::Profile<TrainHeadProfile>();
    for (int id : ids) {
        TrainHeadInfo* info = heads ? heads->GetTrainHeadInfo(id) : nullptr;
        if (info) trainInfos.push_back(info);
    }
}

// Enters a run without a selection screen, using the head in use and the bonus of a single
// selection step. The head and the new core are set before the mode starts, because InitBattle
// gives up when no head is queued.
void ExpeditionModeController::EnterWithHeadInUse(int level) {
    const TrainHeadProfile* heads = GameManager::Profile<TrainHeadProfile>();
    GameController* battle = Battle();
    if (!heads || !battle) return;
    SetSelectedTrainHeads({heads->usingTrainHeadId});
    CoreSetupBonus bonus;
    if (const auto* steps = GameManager::Data<E_BaseBonusProcessSelectTrainData>()) bonus = steps->SumSteps(1);
    if (TrainCoreManager* cores = Cores()) cores->CreatNewCorePreBattle(level, bonus.rarityBonus, bonus.levelBonus);
    battle->StartExtraMode(GameMode::Expedition, level);
}

// Gives null when currentWave is outside the list; callers then take its counts as 0. The pointer
// leads into waveInfoList, so it must not be kept across LoadLevelData.
const ExpeditionWaveInfo* ExpeditionModeController::CurrentWaveInfo() const {
    if (currentWave < 0 || currentWave >= static_cast<int>(waveInfoList.size())) return nullptr;
    return &waveInfoList[static_cast<size_t>(currentWave)];
}

// A lane that has run dry stays in the list with isUsing off. An empty lanes list therefore means
// no run, while lanes with none in use means a run that is out of fuel. The result is a snapshot,
// and its pointers hold only until ClearLanes.
std::vector<ExpeditionBattleLane*> ExpeditionModeController::LanesUsing() const {
    std::vector<ExpeditionBattleLane*> using_;
    for (const auto& lane : lanes) {
        if (lane && lane->isUsing) using_.push_back(lane.get());
    }
    return using_;
}

int ExpeditionModeController::LanesInUse() const {
    return static_cast<int>(LanesUsing().size());
}

Coroutine ExpeditionModeController::InitBattle(int level) {
    if (trainInfos.empty()) {
        // The mode has already taken the screen over: without heads there is no run, and the normal level
        // comes back.
        Log::Error("No train heads selected");
        co_await NextFrame{};
        GotoNormalMode();
        co_return;
    }
    // Init has already loaded the waves of currentLevel, so the tables are read again only for a
    // different level.
    if (level != currentLevel) {
        currentLevel = level;
        LoadLevelData();
    }
    if (waveInfoList.empty()) {
        Log::Error("ExpeditionModeController: the level has no waves; back to the normal level");
        co_await NextFrame{};
        GotoNormalMode();
        co_return;
    }
    // Both offers start afresh with each run. SHOW_OFFER_EXTRA_WAVE is a marker and not a count:
    // while extraWaveCountLeft holds it, the extra waves have not been accepted yet.
    extraFuelOfferShown = false;
    extraWaveCountLeft = SHOW_OFFER_EXTRA_WAVE;
    currentWave = 0;
    const MapData* maps = GameManager::Data<MapData>();
    const MapTemplate* map = maps ? maps->GetExpeditionMap() : nullptr;
    GameController* battle = Battle();
    if (!battle || !map) {
        Log::Error("ExpeditionModeController: no Expedition map to load; back to the normal level");
        co_await NextFrame{};
        GotoNormalMode();
        co_return;
    }
    // InitMap runs from the load's callback, once the map is there to be set up. The load itself
    // is awaited below, with the loading screen around it if there is one.
    Coroutine load = battle->CoLoadMap(map, [this] {
        SetLeftAndRightPanels(false);
        InitMap();
    });
    if (LoadingUI* loading = FindModePanel<LoadingUI>()) {
        co_await loading->CoLoading(std::move(load));
    } else {
        co_await std::move(load);
    }
    // The lanes are laid at the end of the map's first frame.
    for (int frame = 0; lanes.empty() && frame < 10; ++frame)
        co_await NextFrame{};
    // The flag keeps a second run from adding the listeners twice, which would handle each fuel
    // event twice. ResetBattle removes them and clears it.
    if (!listening_) {
        listening_ = true;
        EventManager::Instance().AddListener(this, &ExpeditionModeController::OnFuelCountDownUpdate);
        EventManager::Instance().AddListener(this, &ExpeditionModeController::OnFuelCountDownFinish);
    }
    // Comes after the wait for the lanes, since zombies are placed beside lane trains and a wave
    // with no lanes spawns nothing.
    StartBattle();
}

void ExpeditionModeController::InitMap() {
    movePercent = 0.0;
    // Heads start full on a new map; CoGetExtraFuel lowers this for the heads of a refill.
    fuelStartPercent = 100;
    if (CameraController* camera = ModeCamera()) camera->SetCameraByGameMode(GameMode::Expedition);
    GameController* battle = Battle();
    MapController* mapController =
        battle && battle->currentMap ? battle->currentMap->GetComponent<MapController>() : nullptr;
    mapExpedition = MapExpedition::AttachTo(mapController);
    if (battle && mapController) battle->splineComputer = mapController->splineComputer;
    const ExpeditionWaveInfo* wave = CurrentWaveInfo();
    if (ExpeditionInBattlePanel* hud = Hud()) {
        hud->controller = this;
        const ExpeditionData* data = Data();
        // The panel is filled before InitLanes runs, while trainInfos still holds every chosen
        // head. Later the first ones would already have been taken out.
        hud->SetInfo(currentLevel, data ? data->wavePerLevel : 0, wave ? wave->killedZombieTarget : 0, trainInfos);
    }
    trainList.clear();
    if (battle && battle->train) trainList.push_back(battle->train);
    // One lane is the default. A second needs two heads and a second train: with three heads and
    // two trains, the first two heads start and the third waits in trainInfos for a lane to run
    // dry.
    usingLaneCount = 1;
    if (trainInfos.size() >= 2 && !trainList.empty()) {
        // The second train is made once and kept hidden between runs by ResetBattle, so a later
        // run only shows it and resets its wagons.
        if (!secondTrain) {
            GameObject* copy = trainHeadPrefab ? trainHeadPrefab->Instantiate({}, Quaternion::identity(),
                                                                              trainList.front()->transform().parent())
                                               : nullptr;
            secondTrain = copy ? copy->GetComponent<Train>() : nullptr;
            if (secondTrain) secondTrain->Init(false);
        } else {
            secondTrain->SetTrainVisibility(true);
            secondTrain->ResetWagon();
        }
        if (secondTrain) {
            // It is held still here, as the lanes are not laid yet; StartBattle sets the trains
            // moving.
            secondTrain->Stop();
            if (SplineFollower* follower = secondTrain->Follower()) follower->followSpeed = 0.0f;
            trainList.push_back(secondTrain);
            usingLaneCount = 2;
        } else {
            Log::Error("ExpeditionModeController: no second train; the heads run one at a time");
        }
    }
    // A layout still pending from an earlier map is cancelled. Two of them would each take heads
    // from the queue.
    if (lanesSequence_) StopCoroutine(lanesSequence_);
    lanesSequence_ = StartCoroutine(InitLanes());
}

// Pairs trains with heads and builds the lanes, both for a new map and for a refill. Camera
// targets and old lanes are cleared first, so nothing from the previous layout stays in view or in
// the list.
Coroutine ExpeditionModeController::InitLanes() {
    co_await WaitForEndOfFrame{};
    if (CameraController* camera = ModeCamera()) camera->ClearCameraTargets();
    ClearLanes();
    GameController* battle = Battle();
    MapController* mapController =
        battle && battle->currentMap ? battle->currentMap->GetComponent<MapController>() : nullptr;
    SplineTrack* track = mapController ? mapController->splineComputer : nullptr;
    const float secondOffset =
        mapExpedition ? mapExpedition->secondRailOffset : MapExpedition::DEFAULT_SECOND_RAIL_OFFSET;
    for (int i = 0; i < usingLaneCount && i < static_cast<int>(trainList.size()); ++i) {
        if (trainInfos.empty()) break;
        // Heads are taken from the front of the queue. Those left over are picked up by
        // OnFuelCountDownFinish when a lane runs dry.
        TrainHeadInfo* info = trainInfos.front();
        trainInfos.erase(trainInfos.begin());
        Train* train = trainList[static_cast<size_t>(i)];
        // Lane 0 takes the left side and lane 1 the right.
        const bool isLeft = i % 2 == 0;
        // The train stands where the lane starts before the lane's decoy is placed beside it.
        if (train) {
            train->SetAttackSide(isLeft);
            if (track) train->SetPath(track);
            // This is 0 on a new map. After a refill it is the place where the last train ran dry,
            // so the run goes on from there.
            train->SetPathPercent(movePercent);
            train->SetOffset(i == 1 ? Vector2{secondOffset, 0.0f} : Vector2{});
        }
        auto lane = std::make_unique<ExpeditionBattleLane>(train, isLeft, i, zombieDecoyPrefab, zombieDecoyOffset,
                                                           zombieFollowOffset);
        lane->SetTrainHeadInfo(info, fuelStartPercent, Processes());
        if (CameraController* camera = ModeCamera(); camera && train)
            camera->AddCameraTarget(HeadOf(train), 1.0f, 1.0f);
        if (ExpeditionInBattlePanel* hud = Hud(); hud && info) hud->SelectTrain(info->id, true);
        lanes.push_back(std::move(lane));
    }
}

// Zombies are spawned first, around trains that still stand at their start, and only then do the
// trains move. Firing is left to a coroutine that waits WAIT_TO_FIRE seconds.
void ExpeditionModeController::StartBattle() {
    StartNewWave();
    gameState = GameState::Battle;
    for (ExpeditionBattleLane* lane : LanesUsing()) {
        if (lane->train) lane->train->Move();
    }
    if (fireSequence_) StopCoroutine(fireSequence_);
    fireSequence_ = StartCoroutine(CoFireAfterWait());
    const BossHuntProfile* keys = Keys();
    TrackingManager::TrackEvent("start_level_expedition", "level", keys ? keys->expeditionLevel : currentLevel);
}

Coroutine ExpeditionModeController::CoFireAfterWait() {
    co_await WaitForSeconds{WAIT_TO_FIRE};
    if (gameState != GameState::Battle) co_return;
    for (ExpeditionBattleLane* lane : LanesUsing()) {
        if (lane->train) lane->train->SetFire(true);
    }
}

void ExpeditionModeController::StartNewWave() {
    // Kills are counted per wave, because killedZombieTarget belongs to a single wave.
    // ContinueBattle, in contrast, keeps the count.
    killedZombieCount = 0;
    gameState = GameState::Battle;
    const ExpeditionWaveInfo* wave = CurrentWaveInfo();
    SpawnZombiesWave(wave ? wave->zombieMaxCount : 0);
    for (ExpeditionBattleLane* lane : LanesUsing())
        lane->Resume();
}

// Deals the zombies out over the lanes in use in turn: five zombies on two lanes put numbers 0, 2
// and 4 on the first and 1 and 3 on the second. A zombie that can't be made is skipped, so fewer
// than count may join the list.
void ExpeditionModeController::SpawnZombiesWave(int count) {
    const std::vector<ExpeditionBattleLane*> spawnLanes = LanesUsing();
    if (spawnLanes.empty() || count <= 0) return;
    const ExpeditionWaveInfo* wave = CurrentWaveInfo();
    if (!stageData.levels.empty()) {
        hpMultiplier = expedition_rules::HpMultiplier(stageData.levels.back(), wave ? wave->incrementCount : 0);
    } else {
        // The multiplier is a percentage, so 100 leaves health as the enemy table has it.
        hpMultiplier = BigInteger(100);
    }
    for (int j = 0; j < count; ++j) {
        if (Soldier* zombie = SpawnSingleZombie(*spawnLanes[static_cast<size_t>(j) % spawnLanes.size()]))
            zombies.emplace_back(zombie);
    }
}

// Makes one zombie beside the lane's train and sets it chasing. It gives null when a table,
// template or train is missing, and adding the zombie to the list is left to the caller.
Soldier* ExpeditionModeController::SpawnSingleZombie(ExpeditionBattleLane& lane) {
    GameController* battle = Battle();
    const ZombieData* zombieData = battle ? battle->zombieData : nullptr;
    const EnemyData* enemies = GameManager::Data<EnemyData>();
    Transform* head = lane.TrainTransform();
    if (!zombieData || !enemies || !head) {
        Log::Error("ExpeditionModeController: no zombie tables or lane train; no zombie is spawned");
        return nullptr;
    }
    // The offset is measured from the train's head: x goes sideways, turned to the lane's side by
    // Side(), and y goes along the train's heading. The scatter added afterwards follows the world
    // axes instead: a range of (1, 3) would shift by up to 1 in x and 3 in z, either way.
    const Vector3 p = head->position();
    Vector3 position =
        p + head->right() * (zombieSpawnPointOffset.x * lane.Side()) + head->forward() * zombieSpawnPointOffset.y;
    position.x += Random::Range(-zombieSpawnRange.x, zombieSpawnRange.x);
    position.z += Random::Range(-zombieSpawnRange.y, zombieSpawnRange.y);
    const EnemyType type = enemyRandomizer.GetRandom();
    const std::string* templateName = zombieData->GetNormalZombiePrefab(type);
    const RawEnemy* row = enemies->GetEnemyData(type);
    const Prefab* prefab = templateName ? Resources::Load(*templateName) : nullptr;
    Soldier* zombie = prefab ? FastPoolExtension::Spawn<Soldier>(prefab, position, nullptr, ZOMBIE_PRELOAD) : nullptr;
    if (!zombie || !row) {
        Log::Errorf("ExpeditionModeController: no zombie template or enemy row for type {}", static_cast<int>(type));
        return nullptr;
    }
    // Zombies face the way the first train is heading, whichever lane they belong to.
    if (Transform* mainHead = HeadOf(trainList.empty() ? nullptr : trainList.front()))
        zombie->transform().SetForward(mainHead->forward());
    zombie->SetBoss(false);
    AgentInfo info(*row);
    // Expedition kills pay no gold, whatever the enemy row says.
    info.gold.Value = BigInteger(0);
    // Multiplied before the division so that whole numbers lose as little as possible: 250 health
    // at 130 percent gives 32500 / 100 = 325, where dividing first would give 2 * 130 = 260.
    info.Hp.Value = info.Hp.Value * hpMultiplier / BigInteger(100);
    info.MoveSpeed = moveSpeed;
    zombie->SetInfo(TeamType::Enemy, info);
    // Set before the state machine starts, so that its only state has a target from the first
    // step.
    zombie->chasingTarget = lane.ChasePoint();
    zombie->StartFsm(zombieFsm);
    return zombie;
}

void ExpeditionModeController::OnUpdated(float dt) {
    if (gameState == GameState::GameOver || lanes.empty()) return;
    // The share of the remaining way covered in this frame. At a speed of 5 a frame of 0.02 s
    // covers a tenth; a long frame of 0.5 s would give 2.5, and the clamp makes it land on the
    // target instead of shooting past it.
    const float k = std::clamp(moveSpeed * dt, 0.0f, 1.0f);
    // Runs while the battle is held too, since only GameOver stops it. The decoy and the chase
    // point thus go on easing towards their places beside the train.
    for (ExpeditionBattleLane* lane : LanesUsing()) {
        Transform* head = lane->TrainTransform();
        if (!head) continue;
        const Vector3 target = lane->DecoyTarget(zombieDecoyOffset);
        Vector3 decoyForward = head->forward();
        if (GameObject* decoy = lane->decoyTrans.Get()) {
            Transform& t = decoy->transform();
            t.SetPosition(t.position() + (target - t.position()) * k);
            t.SetForward(head->forward());
            decoyForward = t.forward();
        }
        if (Transform* point = lane->ChasePoint()) {
            // The chase point is kept zombieFollowOffset behind the decoy's target, measured along
            // the decoy's heading, or the head's if there is no decoy.
            const Vector3 goal = target - decoyForward * zombieFollowOffset;
            point->SetPosition(point->position() + (goal - point->position()) * k);
        }
    }
}

void ExpeditionModeController::OnAgentDead(AgentDeadEvent& e) {
    auto* dead = dynamic_cast<Soldier*>(e.deadAgent);
    auto it = std::find_if(zombies.begin(), zombies.end(), [dead](const Ref<Soldier>& z) { return z.Get() == dead; });
    // The event covers other agents too; only a zombie that this run spawned is in the list.
    if (it == zombies.end()) return;
    zombies.erase(it);
    // A death while the battle is held or over leaves the list without counting. This also makes a
    // wave complete only once, as StopBattle below leaves the Battle state before another death
    // can reach the target.
    if (gameState != GameState::Battle) return;
    ++killedZombieCount;
    ExpeditionInBattlePanel* hud = Hud();
    if (hud) hud->SetEnemyCount(killedZombieCount);
    const ExpeditionWaveInfo* wave = CurrentWaveInfo();
    if (!wave || killedZombieCount < wave->killedZombieTarget) return;
    StopBattle();
    const ExpeditionData* data = Data();
    // Waves count from 0, so with ten waves per level the level banner comes from wave 9 on, which
    // takes in any extra waves.
    if (hud) hud->ShowWaveCompleted(data && currentWave >= data->wavePerLevel - 1);
    if (pickSequence_) StopCoroutine(pickSequence_);
    pickSequence_ = StartCoroutine(CoShowPickAfterWait());
}

Coroutine ExpeditionModeController::CoShowPickAfterWait() {
    co_await WaitForSeconds{WAIT_BEFORE_PICK};
    const ExpeditionWaveInfo* wave = CurrentWaveInfo();
    // Copied out of the wave list, so the options don't depend on the list while the screen opens.
    // A missing wave gives an empty set.
    const std::vector<CoreOptionData> options = wave ? wave->coreOptions : std::vector<CoreOptionData>{};
    ExpeditionScreenHooks& screens = GetExpeditionScreenHooks();
    // Without the screen there is no answer to wait for, so the next wave is started directly and
    // the run does not stall.
    if (!screens.showCoreOptionPick) {
        Log::Warning("ExpeditionModeController: no core option screen; the wave ends without a pick");
        NextWave();
        co_return;
    }
    Ref<ExpeditionModeController> self(this);
    screens.showCoreOptionPick(options, [self] {
        if (self) self->NextWave();
    });
}

void ExpeditionModeController::StopBattle() {
    // PreBattle also serves as the held state: kills don't count in it and the lanes are paused.
    // The zombies stay in the list for ContinueBattle to go on with.
    gameState = GameState::PreBattle;
    for (ExpeditionBattleLane* lane : LanesUsing())
        lane->Pause();
}

void ExpeditionModeController::ContinueBattle() {
    if (lanes.empty()) return;
    gameState = GameState::Battle;
    for (ExpeditionBattleLane* lane : LanesUsing())
        lane->Resume();
}

void ExpeditionModeController::DespawnZombies() {
    // The list is emptied before any zombie is despawned. Should a despawn raise a death event,
    // OnAgentDead finds no entry, and the loop runs over a vector that nothing else changes.
    const std::vector<Ref<Soldier>> live = std::move(zombies);
    zombies.clear();
    for (const Ref<Soldier>& z : live) {
        if (Soldier* s = z.Get()) s->SelfDespawn();
    }
}

void ExpeditionModeController::NextWave() {
    if (lanes.empty()) {
        Log::Warning("ExpeditionModeController: a next wave was asked for with no run going on");
        return;
    }
    // A wave ends at its kill target, which can leave zombies alive; they are removed so that they
    // don't mix with the next wave.
    DespawnZombies();
    const ExpeditionData* data = Data();
    const int wavePerLevel = data ? data->wavePerLevel : static_cast<int>(waveInfoList.size());
    const int offer = data ? data->offerExtraWaveCount : 0;
    // The rule only works out the step; the counters are written in the cases below. The offer
    // case writes neither, so the marker in extraWaveCountLeft is still there for
    // ContinueWithExtraWave to check.
    const expedition_rules::NextWaveStep step =
        expedition_rules::NextWave(currentWave, wavePerLevel, extraWaveCountLeft, offer);
    using Kind = expedition_rules::NextWaveStep::Kind;
    switch (step.kind) {
        case Kind::RegularWave:
        case Kind::ExtraWave: {
            currentWave = step.currentWave;
            extraWaveCountLeft = step.extraWaveCountLeft;
            const ExpeditionWaveInfo* wave = CurrentWaveInfo();
            if (ExpeditionInBattlePanel* hud = Hud())
                hud->SetLevelInfo(step.shownWave, wave ? wave->killedZombieTarget : 0);
            // Called once currentWave has moved on, because the zombie count and health are read
            // from the current wave.
            StartNewWave();
            return;
        }
        case Kind::ExtraWaveOffer: {
            ExpeditionScreenHooks& screens = GetExpeditionScreenHooks();
            if (screens.showExtraWaveOffer) {
                screens.showExtraWaveOffer();
            } else {
                Log::Warning("ExpeditionModeController: no extra-wave offer screen; the run ends");
                ShowResultAndWarning(true, false);
            }
            return;
        }
        case Kind::Result:
            currentWave = step.currentWave;
            extraWaveCountLeft = step.extraWaveCountLeft;
            StopBattle();
            ShowResultAndWarning(true, false);
            return;
    }
}

void ExpeditionModeController::ContinueWithExtraWave() {
    // The marker is replaced by a real count a few lines down, so accepting the offer a second
    // time is refused.
    if (lanes.empty() || extraWaveCountLeft != SHOW_OFFER_EXTRA_WAVE) {
        Log::Warning("ExpeditionModeController: extra waves were asked for with no offer open");
        return;
    }
    const ExpeditionData* data = Data();
    const int offer = data ? data->offerExtraWaveCount : 0;
    extraWaveCountLeft = offer;
    if (ExpeditionInBattlePanel* hud = Hud()) {
        // The track is built anew with room for the extra waves: ten regular waves and an offer of
        // three make thirteen. The dots before currentWave are then marked as passed again.
        hud->SetUpWaveProgress((data ? data->wavePerLevel : 0) + offer);
        for (int i = 0; i < currentWave; ++i)
            hud->SetDotWaveState(i, WaveDotState::Previous);
    }
    NextWave();
}

void ExpeditionModeController::OnFuelCountDownUpdate(ExpeditionFuelCountDownUpdateEvent& e) {
    if (ExpeditionInBattlePanel* hud = Hud()) hud->SetTrainProgress(e.trainHeadId, e.currentTime);
}

void ExpeditionModeController::OnFuelCountDownFinish(ExpeditionFuelCountDownFinishEvent& e) {
    ExpeditionInBattlePanel* hud = Hud();
    if (hud) hud->SelectTrain(e.trainHeadId, false);
    if (e.laneIndex < 0 || e.laneIndex >= static_cast<int>(lanes.size()) || !lanes[static_cast<size_t>(e.laneIndex)])
        return;
    // A waiting head takes over the dry lane at once, and the battle goes on without a pause.
    if (!trainInfos.empty()) {
        TrainHeadInfo* info = trainInfos.front();
        trainInfos.erase(trainInfos.begin());
        if (hud && info) hud->SelectTrain(info->id, true);
        lanes[static_cast<size_t>(e.laneIndex)]->SetTrainHeadInfo(info, fuelStartPercent, Processes());
        return;
    }
    GameController* battle = Battle();
    CameraController* camera = ModeCamera();
    // No head is left for this lane. The other lane may still run, in which case it takes over all
    // the zombies and the bot's target, while the dry train leaves the camera.
    const std::vector<ExpeditionBattleLane*> running = LanesUsing();
    for (ExpeditionBattleLane* lane : running) {
        for (const Ref<Soldier>& z : zombies) {
            if (Soldier* s = z.Get()) s->chasingTarget = lane->ChasePoint();
        }
        if (battle && battle->botController && lane->train) battle->botController->SetTrainToFollow(lane->train);
    }
    for (const auto& lane : lanes) {
        if (lane && !lane->isUsing && camera && lane->train) camera->RemoveCameraTarget(HeadOf(lane->train));
    }
    if (!running.empty()) return;
    StopBattle();
    // Kept for a refill: InitLanes puts the trains back at this point of the path.
    movePercent = e.movePercent;
    ShowFuelOfferOrResult();
}

void ExpeditionModeController::ShowFuelOfferOrResult() {
    // Fuel is offered once in a run. The flag is set before the screen opens, so running dry a
    // second time leads straight to the result.
    if (extraFuelOfferShown) {
        ShowResultAndWarning(true, false);
        return;
    }
    extraFuelOfferShown = true;
    ExpeditionScreenHooks& screens = GetExpeditionScreenHooks();
    if (screens.showFuelOffer) {
        screens.showFuelOffer();
        return;
    }
    Log::Warning("ExpeditionModeController: no fuel offer screen; the run ends");
    ShowResultAndWarning(true, false);
}

void ExpeditionModeController::GetExtraFuel() {
    // A refill rebuilds all the lanes, so it is accepted only during a run in which none is in use
    // any more.
    if (lanes.empty() || LanesInUse() > 0) {
        Log::Warning("ExpeditionModeController: a refill was asked for while no lane had run dry");
        return;
    }
    StartCoroutine(CoGetExtraFuel());
}

Coroutine ExpeditionModeController::CoGetExtraFuel() {
    const ExpeditionData* data = Data();
    fuelStartPercent = data ? data->OfferExtraFuelPercent : 50;
    // A copy is passed, because the call writes to trainHeadIds while it reads its argument. This
    // queues all the chosen heads again, each with the reduced fuel.
    SetSelectedTrainHeads(std::vector<int>(trainHeadIds));
    if (ExpeditionInBattlePanel* hud = Hud()) hud->ResetTrainProgress(fuelStartPercent);
    ClearLanes();
    // Awaited, because the new chase points used below exist only once the lanes are laid.
    co_await InitLanes();
    const std::vector<ExpeditionBattleLane*> spread = LanesUsing();
    if (spread.empty()) {
        ShowResultAndWarning(true, false);
        co_return;
    }
    // The zombies still alive chased points of lanes that have just been cleared, so they are
    // dealt out over the new ones in turn.
    for (size_t j = 0; j < zombies.size(); ++j) {
        if (Soldier* s = zombies[j].Get()) s->chasingTarget = spread[j % spread.size()]->ChasePoint();
    }
    if (GameController* battle = Battle(); battle && battle->botController && spread.front()->train)
        battle->botController->SetTrainToFollow(spread.front()->train);
    const ExpeditionWaveInfo* wave = CurrentWaveInfo();
    // The kill count carries over, so the wave goes on where it stopped. The number to add is
    // worked out from the target, the kills so far and the zombies still alive.
    const int more = expedition_rules::RefuelZombies(wave ? wave->killedZombieTarget : 0, killedZombieCount,
                                                     static_cast<int>(zombies.size()));
    SpawnZombiesWave(more);
    ContinueBattle();
}

void ExpeditionModeController::ShowResultAndWarning(bool isResult, bool isSweep) {
    ExpeditionScreenHooks& screens = GetExpeditionScreenHooks();
    if (screens.showResultAndWarning) {
        screens.showResultAndWarning(isResult, isSweep);
        return;
    }
    // Without the result screen the run ends as its OK (or give-up) button would end it.
    Log::Warning("ExpeditionModeController: no result screen; the new core is stored and the run ends");
    if (TrainCoreManager* cores = Cores()) cores->CompleteNewCore();
    // A sweep fights no battle, so there is no run to finish.
    if (!isSweep) FinishBattle(isResult);
}

void ExpeditionModeController::FinishBattle(bool isWin) {
    if (lanes.empty() || gameState == GameState::GameOver) {
        Log::Warning("ExpeditionModeController: the run was ended with no run going on");
        return;
    }
    // Set before anything else, so that a second call is refused by the check above and can't
    // spend another key.
    gameState = GameState::GameOver;
    TrackingManager::TrackEvent("finish_level_expedition", "result", isWin ? "win" : "lose", "level", currentLevel);
    // The key is spent when the run ends, won or lost, and not when it starts. A run that
    // InitBattle turns back costs nothing.
    if (!UseKey()) Log::Warning("ExpeditionModeController: the run ended with no Expedition key left to spend");
    if (auto* list = FindModePanel<BossRaidPanel>()) list->RefreshInfo();
    if (ExpeditionInBattlePanel* hud = Hud()) hud->Hide();
    BossHuntProfile* keys = Keys();
    // The wave reached decides this, not isWin, which only goes to tracking. The level goes up
    // only when the run was on the player's highest one, so a replay of level 3 by a player at
    // level 5 changes nothing. The old wave list must be read here, before LoadLevelData replaces
    // it.
    if (expedition_rules::LevelCountsAsDone(currentWave, static_cast<int>(waveInfoList.size())) && keys &&
        currentLevel == keys->expeditionLevel) {
        ++keys->expeditionLevel;
        currentLevel = keys->expeditionLevel;
        LoadLevelData();
    }
    GotoNormalMode();
}

void ExpeditionModeController::ClearLanes() {
    for (auto& lane : lanes) {
        if (lane) lane->Clear();
    }
    lanes.clear();
}

// Takes the run down and gives the main train back to the normal level. It is also reached from
// InitBattle before any lane exists, so each step has to cope with nothing being there.
void ExpeditionModeController::ResetBattle() {
    if (listening_) {
        listening_ = false;
        EventManager::Instance().RemoveListener(this, &ExpeditionModeController::OnFuelCountDownUpdate);
        EventManager::Instance().RemoveListener(this, &ExpeditionModeController::OnFuelCountDownFinish);
    }
    // A wait that outlived the run could still lay lanes, open fire or show a pick over the normal
    // level.
    for (CoroutineHandle* sequence : {&fireSequence_, &pickSequence_, &lanesSequence_}) {
        if (*sequence) StopCoroutine(*sequence);
        *sequence = {};
    }
    DespawnZombies();
    CameraController* camera = ModeCamera();
    if (camera) camera->ClearCameraTargets();
    if (secondTrain) {
        secondTrain->Stop();
        secondTrain->ClearWagons();
        secondTrain->SetTrainVisibility(false);
    }
    GameController* battle = Battle();
    // The main train may carry the head of the last lane, so the head in use is put back. The
    // camera targets were cleared above, which leaves this train as the one added again.
    if (Train* train = battle ? battle->train : nullptr) {
        train->SetTrainVisibility(true);
        train->SetOffset({});
        if (battle->botController) battle->botController->SetTrainToFollow(train);
        if (camera) camera->AddCameraTarget(HeadOf(train), 1.0f, 1.0f);
        if (const TrainHeadProfile* heads = GameManager::Profile<TrainHeadProfile>())
            train->SetTrainHead(heads->usingTrainHeadId, false);
    }
    ClearLanes();
    trainInfos.clear();
}

void ExpeditionModeController::GotoNormalMode() {
    ResetBattle();
    if (auto* shared = FindModePanel<ExtraModeInBattlePanel>()) shared->Hide();
    if (ExpeditionInBattlePanel* hud = Hud()) hud->Hide();
    if (CameraController* camera = ModeCamera()) camera->SetCameraByGameMode(GameMode::Normal);
    ShowNormalModePanels();
    // Comes last, since the normal level must start with the Expedition's lanes, zombies and
    // camera mode already gone.
    if (GameController* battle = Battle()) battle->StartInitBattle();
}

// Plays a level without a battle: one core pick per wave, then the result. The core is created
// before the first pick, and a level without waves goes straight to its result.
void ExpeditionModeController::QuickSweep(int level) {
    const ExpeditionData* data = Data();
    std::vector<ExpeditionWaveInfo> waves =
        data ? data->GetAllWavesData(level).second : std::vector<ExpeditionWaveInfo>{};
    ExpeditionScreenHooks& screens = GetExpeditionScreenHooks();
    std::pair<int, int> bonus{0, 0};
    if (screens.prepareToSweep) {
        bonus = screens.prepareToSweep();
    } else {
        Log::Warning("ExpeditionModeController: no head selection screen; the swept core has no set-up bonus");
    }
    if (TrainCoreManager* cores = Cores()) cores->CreatNewCorePreBattle(level, bonus.first, bonus.second);
    ContinueShowingSelectCorePanelIfPossible(0, std::move(waves));
}

void ExpeditionModeController::ContinueShowingSelectCorePanelIfPossible(int waveIndex,
                                                                        std::vector<ExpeditionWaveInfo> waves) {
    // Each pick calls back with the next index. Three waves give picks at 0, 1 and 2, and index 3
    // ends the sweep.
    if (waveIndex >= static_cast<int>(waves.size())) {
        ShowResultAndWarning(true, true);
        return;
    }
    ExpeditionScreenHooks& screens = GetExpeditionScreenHooks();
    if (!screens.showCoreOptionPick) {
        Log::Warning("ExpeditionModeController: no core option screen; the sweep goes to its result");
        ShowResultAndWarning(true, true);
        return;
    }
    // Copied out first, because the callback made in the same call moves waves away.
    const std::vector<CoreOptionData> options = waves[static_cast<size_t>(waveIndex)].coreOptions;
    Ref<ExpeditionModeController> self(this);
    screens.showCoreOptionPick(options, [self, waveIndex, waves = std::move(waves)]() mutable {
        if (self) self->ContinueShowingSelectCorePanelIfPossible(waveIndex + 1, std::move(waves));
    });
}

void ExpeditionModeController::TestReduceCountDownTime() {
    for (ExpeditionBattleLane* lane : LanesUsing()) {
        // Only lanes with more than 10 left are cut, so this never empties one: 11 goes down to 1,
        // and 10 stays.
        if (lane->FuelLeft() > 10) lane->ReduceFuel(10, Processes());
    }
}

// Can be called again for the same map, as a component already there is reused. No map gives null,
// and InitLanes then falls back to the default rail offset.
MapExpedition* MapExpedition::AttachTo(MapController* map) {
    if (!map) return nullptr;
    if (auto* existing = map->GetComponent<MapExpedition>()) return existing;
    return map->gameObject()->AddComponent<MapExpedition>();
}

}  // namespace rh
