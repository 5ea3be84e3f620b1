/*
 * Runs a Boss Hunt battle from map load to the return to the normal level. InitBattle loads the
 * map, SetUpMap lays train, group and camera on its track, and a coroutine then spawns boss and
 * humans before the HUD is set. The hunt ends through FinishBattle, called with a win when the
 * boss dies, and the result panel's action leads to GotoNormalMode, which clears the field first.
 * The boss and humans are pooled and hang under map objects while they are in use, so they have to
 * be detached and restored before they go back.
 */
#include "modes/bosshunt/BossHuntController.h"

#include <algorithm>

#include "battle/AgentDamageable.h"
#include "battle/BossZombie.h"
#include "battle/CameraController.h"
#include "battle/GameController.h"
#include "battle/LosePanel.h"
#include "battle/MapController.h"
#include "battle/SoldierAction.h"
#include "battle/WinPanel.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/world/PathWalker.h"
#include "engine/world/SplineFollower.h"
#include "engine/world/SplineTrack.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/ui/LoadingUI.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/QuestManager.h"
#include "modes/BossHuntData.h"
#include "modes/BossHuntProfile.h"
#include "modes/bosshunt/BossHuntMapController.h"
#include "modes/bosshunt/Human.h"
#include "modes/common/BossRaidPanel.h"
#include "modes/common/ExtraModeInBattlePanel.h"
#include "modes/common/ModePanels.h"
#include "progression/SummonData.h"
#include "progression/SummonKinds.h"
#include "services/AttributionController.h"
#include "services/AttributionEventData.h"
#include "services/TrackingManager.h"
#include "shell/EnemyData.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/MapData.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/TutorialProfile.h"
#include "shell/ZombieData.h"

namespace rh {

namespace {
// Times count from the start of the overrun: the boss waits 0.4 s, then moves for 0.6 s, which
// together fill the 1.0 s of ATTACK_END.
constexpr float ATTACK_MOVE_DELAY = 0.4f;
constexpr float ATTACK_MOVE_SECONDS = 0.6f;
constexpr float ATTACK_DEPTH = 1.5f;
constexpr float ATTACK_END = 1.0f;
}  // namespace

BossHuntController::BossHuntController() : TableLevelMode(&BossHuntProfile::bossHuntLevel) {
    humans.reserve(10);
}

void BossHuntController::Init() {
    // A second call must not add the event listeners again, or each midnight and level load would
    // be handled twice.
    if (initialised_) return;
    initialised_ = true;
    LoadSavedLevel();
    InitLevelCountDown();
    gameState = GameState::PreBattle;
    isWaitTutorialSummonPet = false;
    EventManager::Instance().AddListener(this, &BossHuntController::OnCompleteLoadLevel);
    EventManager::Instance().AddListener(this, &BossHuntController::OnTodayMidnight);
    // The template has to be registered before it is loaded by the same name on the next line.
    Human::RegisterTemplate();
    humanPrefab = Resources::Load(Human::TEMPLATE);
}

void BossHuntController::OnDestroy() {
    // The boss comes from a pool and can outlive this controller, while its damage listener
    // captures this; it has to be removed before the controller is gone.
    if (BossZombie* b = boss.Get(); b && b->damageable) b->damageable->onTakeDamage.Remove(bossDamageListener_);
    ExtraModeBattle::OnDestroy();
}

// ---- the contract ----

ExtraModeBattle::KeyAccess BossHuntController::Keys() const {
    // Hands the base class pointers to the Boss Hunt members of the shared key profile, so that
    // the common key code works on this mode's count, advertisements and key methods.
    return {&BossHuntProfile::bossHuntKeyCount, &BossHuntProfile::bossHuntAdsWatched, &BossHuntProfile::AddBossHuntKey,
            &BossHuntProfile::UseBossHuntKey};
}
int BossHuntController::GetUnlockStage() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    return config ? config->stageUnlockBossHunt : 0;
}

float BossHuntController::GetBattleProgress() {
    // Measured against the hit points noted at spawn, so maxBossHp must belong to the current
    // boss.
    return BossHpProgress(boss.Get(), maxBossHp);
}

std::string BossHuntController::GetBattleProgressInfo() {
    return BossHpText(boss.Get());
}

// ---- battle ----

Coroutine BossHuntController::InitBattle(int level) {
    // The stage data is rebuilt only for a different level; otherwise the data already set for
    // currentLevel stays in use. SpawnBoss later takes its multipliers from it.
    if (level != currentLevel) {
        currentLevel = level;
        SetStageData(level);
    }
    const MapData* maps = GameManager::Data<MapData>();
    const MapTemplate* map = maps ? maps->GetBossHuntMap() : nullptr;
    // Without a map there is no chase: the normal level comes back.
    if (!CanLoadMap(map, "BossHuntController: no Boss Hunt map to load; back to the normal level")) co_return;
    // The battle starts only once the awaited load is over. SetUpMap is passed along as the load's
    // callback and itself starts the coroutine that spawns the boss.
    co_await CoLoadModeMap(map, [this] { SetUpMap(); });
    StartBattle();
}

void BossHuntController::SetUpMap() {
    GameController* battle = Battle();
    Train* train = battle ? battle->train : nullptr;
    if (CameraController* camera = CameraController::Instance()) camera->SetCameraByGameMode(GameMode::BossHunt);
    MapController* mapController =
        battle && battle->currentMap ? battle->currentMap->GetComponent<MapController>() : nullptr;
    if (mapController) mapController->SetBarrierView(false);
    BossHuntMapController* map = BossHuntMapController::AttachTo(mapController);
    map_ = map;
    if (!map) {
        Log::Error("BossHuntController: the loaded map has no Boss Hunt part");
        return;
    }
    // The map gets the same time limit that StartBattle gives the countdown, so both are laid out
    // for one duration. Without a train the wagon count is 0.
    map->SetupMap(static_cast<float>(LevelTimeOut()), train ? static_cast<int>(train->wagons.size()) : 0);
    SplineTrack* track = map->splineComputer.Get();
    if (battle) battle->splineComputer = track;
    // The group that carries boss and humans is put on the track at its start and then tied to the
    // train's follower at distance 0; Apply comes last, after all the settings are in place.
    if (SplinePositioner* group = map->bossAndHumanGroup.Get()) {
        group->SetTrack(track);
        group->SetPercent(0.0);
        group->SetTarget(train ? train->Follower() : nullptr);
        group->SetDistance(0.0f);
        group->Apply();
    }
    if (train && track) {
        train->SetPath(track);
        // The train enters the track at the point onto which the world origin projects, not
        // necessarily at its start.
        train->SetPathPercent(track->Project(Vector3{}));
    }
    if (CameraController* camera = CameraController::Instance()) {
        // Targets left from the previous map are dropped, so that the train head is the one the
        // camera follows.
        camera->ClearCameraTargets();
        if (Transform* head = battle ? battle->TrainHeadTransform() : nullptr)
            camera->AddCameraTarget(head, 1.0f, 1.0f);
    }
    StartCoroutine(CoSpawnAfterFrame());
}

Coroutine BossHuntController::CoSpawnAfterFrame() {
    // Spawning waits for the end of the frame in which the map was set up. The HUD comes after the
    // boss, when boss and maxBossHp can already answer the progress queries.
    co_await WaitForEndOfFrame{};
    SpawnBoss();
    SpawnHumans();
    if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) hud->SetInfo(GameMode::BossHunt);
}

void BossHuntController::SpawnBoss() {
    BossHuntMapController* map = map_.Get();
    GameController* battle = Battle();
    const EnemyData* enemies = GameManager::Data<EnemyData>();
    const ZombieData* zombies = battle ? battle->zombieData : nullptr;
    const std::string* templateName = zombies ? zombies->GetRandomBossPrefab() : nullptr;
    const RawEnemy* row = enemies ? enemies->GetEnemyData(EnemyType::Boss1) : nullptr;
    const Prefab* prefab = templateName ? Resources::Load(*templateName) : nullptr;
    // All the parts are checked together before anything is spawned, so a failure leaves boss null
    // and no half-prepared agent behind.
    if (!map || !map->bossSpawnPoint || !row || !prefab) {
        Log::Error("BossHuntController: no boss template, boss row or spawn point; the hunt has no boss");
        return;
    }
    Transform* point = &map->bossSpawnPoint->transform();
    auto* spawned = FastPoolExtension::Spawn<BossZombie>(prefab, point->position(), nullptr, BOSS_PRELOAD);
    if (!spawned) {
        Log::Errorf("BossHuntController: the boss template {} cannot be spawned", *templateName);
        return;
    }
    spawned->SetBoss(true);
    AgentInfo info(*row);
    if (!stageData.levels.empty()) {
        const LevelData& last = stageData.levels.back();
        // The multipliers of the stage's last level are percentages: 2000 hit points at 150 become
        // 2000 * 150 / 100 = 3000. Multiplying first keeps the fraction that 150 / 100 would lose
        // in whole numbers.
        info.gold.Value = info.gold.Value * last.goldBonusMultiplier.Value / BigInteger(100);
        info.Hp.Value = info.Hp.Value * last.hpBonusMultiplier.Value / BigInteger(100);
    }
    spawned->SetInfo(TeamType::Enemy, info);
    if (spawned->soldierAction) spawned->soldierAction->SetMove(true);
    boss = spawned;
    if (spawned->damageable) {
        bossDamageListener_ = spawned->damageable->onTakeDamage.Add(
            this, [this](IDamageDealer* dealer, const BigInteger& damage) { OnBossTakeDamage(dealer, damage); });
    }
    // Read after SetInfo, so that it is the full health the boss really starts with; the computed
    // value serves only when there is no damageable part.
    maxBossHp = spawned->damageable ? spawned->damageable->GetHp() : info.Hp.Value;
    // It rides with the group instead of walking.
    if (map->bossAndHumanGroup) spawned->transform().SetParent(&map->bossAndHumanGroup->transform(), true);
    spawned->transform().SetForward(point->forward());
    if (spawned->soldierAction && spawned->soldierAction->pathFinder)
        spawned->soldierAction->pathFinder->SetEnabled(false);
}

void BossHuntController::SpawnHumans() {
    BossHuntMapController* map = map_.Get();
    if (!map || !humanPrefab) return;
    GameController* battle = Battle();
    for (const Ref<GameObject>& pointRef : map->humanSpawnPoints) {
        if (!pointRef) continue;
        Transform* point = &pointRef->transform();
        Human* human = FastPoolExtension::Spawn<Human>(humanPrefab, point->position(), nullptr, HUMAN_PRELOAD);
        if (!human) continue;
        // With the same parent and the same local position as its spawn point, the human sits
        // exactly on the point and moves with whatever carries it.
        human->transform().SetParent(point->parent(), true);
        human->transform().SetLocalPosition(point->localPosition());
        human->transform().SetForward(point->forward());
        // A pooled human may come back from a hunt that ended in SetWin or SetDie, so its state is
        // reset at each spawn.
        human->ResetInfo();
        Transform* head = battle ? battle->TrainHeadTransform() : nullptr;
        human->train = head ? head->gameObject() : nullptr;
        human->SetRun(Random::Range(0, 2) == 0);
        humans.push_back(human);
    }
}

void BossHuntController::OnBossTakeDamage(IDamageDealer*, const BigInteger&) {
    if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) hud->UpdateProgress();
}

void BossHuntController::StartBattle() {
    BeginBattle(LevelTimeOut());
    TrackingManager::TrackEvent("start_level_boss_hunt", "level", SavedLevel(currentLevel));
    if (AttributionController* attribution = AttributionController::ExistingInstance())
        attribution->TrackEvent(AttributionEventParams::PLAY_BOSS_HUNT);
}

void BossHuntController::OnAgentDead(AgentDeadEvent& e) {
    if (gameState != GameState::Battle) return;
    auto* dead = dynamic_cast<BossZombie*>(e.deadAgent);
    // Other deaths do not end the hunt, not even that of another BossZombie: the agent must be the
    // very one spawned here.
    if (!dead || dead != boss.Get()) return;
    // The dead boss leaves the hunt at once: it stops reporting its hits here and leaves the map's group,
    // so that its death animation and its pool outlive the map, and the normal boss fights that take it from
    // the same pool later find it walking again.
    ReleaseBoss(dead);
    // With the reference cleared, ResetBattle will not despawn the dying boss a second time and
    // leaves it to its own death sequence.
    boss = nullptr;
    FinishBattle(true);
}

// Undoes what SpawnBoss did to a pooled agent: the damage listener, the parent under the map's
// group and the disabled path walker. It does not clear boss or despawn the agent; the callers do
// that.
void BossHuntController::ReleaseBoss(BossZombie* agent) {
    if (!agent) return;
    if (agent->damageable) agent->damageable->onTakeDamage.Remove(bossDamageListener_);
    bossDamageListener_ = 0;
    agent->transform().SetParent(nullptr, true);
    if (agent->soldierAction && agent->soldierAction->pathFinder) agent->soldierAction->pathFinder->SetEnabled(true);
}

void BossHuntController::FinishBattle(bool isWin) {
    // EndBattle decides whether there is still a battle to finish. When it declines, no key is
    // spent and no panel, quest or tracking event follows, so a second result cannot be booked.
    if (!EndBattle()) return;
    auto* hud = FindModePanel<ExtraModeInBattlePanel>();
    if (hud) hud->ShowGiveUpButton(false);

    if (isWin) {
        // The key is used before the list panel refreshes, so that the panel shows the reduced
        // count.
        UseKey();
        if (auto* list = FindModePanel<BossRaidPanel>()) list->RefreshInfo();
        for (const Ref<Human>& human : humans) {
            if (Human* h = human.Get()) h->SetWin(Random::Range(0, 2) == 0);
        }
        WinPanelShowRequest request = LevelWinRequest(currentLevel, true, GameMode::BossHunt);
        request.nextAction = [this] { GotoNormalMode(); };
        if (auto* win = FindModePanel<WinPanel>()) win->SetInfosAndShow(std::move(request));
        TrackingManager::TrackEvent("finish_level_boss_hunt", "result", "win", "level", currentLevel);
        if (ServiceManager* services = ServiceManager::ExistingInstance(); services && services->QuestManager) {
            // SavedLevel is read before NextLevel below can raise it, so the quest receives the
            // level that stood during this hunt.
            services->QuestManager->AddOrSetQuestProgress(QuestType::ClearBossHunt, std::to_string(SavedLevel(0)));
            services->QuestManager->AddOrSetQuestProgress(QuestType::ClearBossHuntQuantity, "1");
        }
        // Unlocking comes last, after the reward request, the tracking and the quest have used the
        // level values of the hunt just won.
        NextLevel();
    } else {
        // A loss only stages the overrun, which plays on while the lose panel is already
        // requested. An earlier sequence is stopped first, so two never move the boss at once.
        if (attackSequence_) StopCoroutine(attackSequence_);
        attackSequence_ = StartCoroutine(CoBossAttack());
        if (auto* lose = FindModePanel<LosePanel>())
            lose->SetInfosAndShow([this] { GotoNormalMode(); }, -1, -1, true, -1);
        TrackingManager::TrackEvent("finish_level_boss_hunt", "result", "lose", "level", currentLevel);
    }
}

// Moves the boss onto the humans in a straight line along local z. The boss is fetched again after
// each wait, because it may have gone in the meantime; the humans still fall without it.
Coroutine BossHuntController::CoBossAttack() {
    BossZombie* b = boss.Get();
    if (b && b->soldierAction) {
        b->soldierAction->SetMove(false);
        b->soldierAction->SetAttack(true);
    }
    co_await WaitForSeconds{ATTACK_MOVE_DELAY};
    // The goal is measured from this controller's own local z, not from the boss. The start is
    // read after the delay, so the move begins where the boss then stands.
    const float goalZ = transform().localPosition().z + ATTACK_DEPTH;
    const float startZ = boss ? boss->transform().localPosition().z : goalZ;
    float elapsed = 0.0f;
    while (elapsed < ATTACK_MOVE_SECONDS) {
        co_await NextFrame{};
        // Capping the time makes the last step land exactly on the goal. From z 0.5 to 1.5, the
        // boss is at 1.0 after 0.3 of the 0.6 seconds.
        elapsed = std::min(ATTACK_MOVE_SECONDS, elapsed + Time::deltaTime());
        if (BossZombie* moving = boss.Get()) {
            Vector3 p = moving->transform().localPosition();
            p.z = startZ + (goalZ - startZ) * (elapsed / ATTACK_MOVE_SECONDS);
            moving->transform().SetLocalPosition(p);
        }
    }
    // The overrun ends a second after it began.
    co_await WaitForSeconds{std::max(0.0f, ATTACK_END - ATTACK_MOVE_DELAY - ATTACK_MOVE_SECONDS)};
    for (const Ref<Human>& human : humans) {
        if (Human* h = human.Get()) h->SetDie();
    }
    if (BossZombie* b2 = boss.Get(); b2 && b2->soldierAction) {
        b2->soldierAction->SetAttack(false);
        b2->soldierAction->SetWin();
    }
}

void BossHuntController::NextLevel() {
    UnlockNextLevel();
}

void BossHuntController::ResetBattle() {
    // The overrun is stopped first, since it would go on using the boss and humans returned below.
    if (attackSequence_) StopCoroutine(attackSequence_);
    attackSequence_ = {};
    if (BossZombie* b = boss.Get()) {
        // The boss is restored before it is despawned, so that the pool receives it detached,
        // walking and without this hunt's listener. After a win there is no boss left here.
        ReleaseBoss(b);
        b->SelfDespawn();
    }
    boss = nullptr;
    for (const Ref<Human>& human : humans) {
        if (Human* h = human.Get()) {
            // Detached from the map first, so that unloading the map does not take the pooled
            // humans with it.
            h->transform().SetParent(nullptr, true);
            h->Despawn();
        }
    }
    humans.clear();
}

void BossHuntController::GotoNormalMode() {
    // The field is cleared while the hunt map is still there; only then is the normal level called
    // back. The guide is merely noted here and starts from OnCompleteLoadLevel.
    ResetBattle();
    ReturnToNormalLevel();
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (tutorial && !tutorial->isCompleteSummonPet) isWaitTutorialSummonPet = true;
}

void BossHuntController::OnCompleteLoadLevel(CompleteLoadLevelEvent&) {
    if (!isWaitTutorialSummonPet) return;
    // Cleared before the price check, so each return from a hunt gives the guide one try; the next
    // GotoNormalMode sets it again while the summon tutorial is incomplete.
    isWaitTutorialSummonPet = false;
    // The guide has the player pay for a pet summon while the game stands still: a player who cannot pay for
    // it yet would be held there with no way on. It is offered again on the way back from a later hunt.
    const SummonTableData* summons = summon_kind::Table(SummonItemType::PetShard);
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // The guide is held back only when the price is known and cannot be paid. With the summon
    // table or the player profile missing, it starts unchecked.
    if (summons && player && !player->CanConsumeDiamond(BigInteger(summons->Summon_6_gemPrice))) {
        Log::Infof("The pet summon guide waits: a summon costs {} diamonds and the player has {}",
                   summons->Summon_6_gemPrice, player->currentDiamond.ToString());
        return;
    }
    ScreenHooks::StartTutorial("SummonPet");
}

// Only asks the win panel to show the level's reward, at once and marked as a sweep. No battle
// runs, and this method itself spends no key and unlocks no level.
void BossHuntController::QuickSweep(int level) {
    WinPanelShowRequest request = LevelWinRequest(level, true, GameMode::BossHunt);
    request.delayBeforeShowing = 0.0f;
    request.isQuickSweep = true;
    if (auto* win = FindModePanel<WinPanel>()) win->SetInfosAndShow(std::move(request));
}

void BossHuntController::OnTodayMidnight(TodayMidnightEvent&) {
    // The keys are refilled before the list panel is refreshed, so an open panel shows the new
    // day's count.
    if (BossHuntProfile* profile = KeyProfile()) profile->ResetNewDayKey();
    if (auto* list = FindModePanel<BossRaidPanel>()) list->RefreshInfo();
}

void BossHuntController::ProcessApplicationPause(bool pauseStatus) {
    // Going into the pause needs nothing; the day can only have changed by the time the game
    // resumes.
    if (pauseStatus) return;
    if (BossHuntProfile* profile = KeyProfile()) profile->ReloadLastOnlineTime();
}

}  // namespace rh
