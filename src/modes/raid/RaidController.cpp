/*
 * Runs the raid as a loop. InitBattle loads the map and places the spots, StartBattle opens the
 * countdown, Update watches the train pass the stop points, and OnAgentDead pays the loot, readies
 * the next boss and restarts the train after a short wait. curGroupIndex picks the spot whose boss
 * is up, while currentBossLevel and stageData set its strength, so all three must be current
 * before SpawnCurrentBoss. gameState gates the start, the stops, the kills and the restart.
 * FinishBattle leads to the chest or straight to GotoNormalMode, which puts the train back as it
 * was.
 */
#include "modes/raid/RaidController.h"

#include <cmath>

#include "battle/Agent.h"
#include "battle/BossZombie.h"
#include "battle/CameraController.h"
#include "battle/GameController.h"
#include "battle/MapController.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/SplineFollower.h"
#include "engine/world/SplineTrack.h"
#include "framework/pool/FastPoolExtension.h"
#include "modes/BossHuntProfile.h"
#include "modes/RaidRewardProfile.h"
#include "modes/common/BossRaidPanel.h"
#include "modes/common/ExtraModeInBattlePanel.h"
#include "modes/common/ModePanels.h"
#include "modes/raid/LootBox.h"
#include "modes/raid/RaidBossGroup.h"
#include "modes/raid/RaidRules.h"
#include "modes/raid/RaidScreens.h"
#include "progression/TrainHeadManager.h"
#include "progression/TrainHeadProfile.h"
#include "services/TrackingManager.h"
#include "shell/ClaimRewardCommand.h"
#include "shell/GameManager.h"
#include "shell/MapData.h"
#include "shell/ServiceManager.h"

namespace rh {

namespace {
double WrapPercent(double p) {
    // fmod keeps the sign of its input, so negative fractions need the extra turn: 1.25 becomes
    // 0.25, and -0.25 becomes 0.75.
    p = std::fmod(p, 1.0);
    return p < 0.0 ? p + 1.0 : p;
}

TrainHeadManager* Heads() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->TrainHeadManager.get() : nullptr;
}

int UsingTrainHeadId() {
    const TrainHeadProfile* heads = GameManager::Profile<TrainHeadProfile>();
    return heads ? heads->usingTrainHeadId : 0;
}
}  // namespace

const RaidData* RaidController::Data() {
    return GameManager::Data<RaidData>();
}

bool RaidController::LoadGameMode() {
    GameController* battle = GameController::ExistingInstance();
    if (!battle) return false;
    // Tested before the battle state, so asking again during a raid succeeds without restarting
    // it.
    if (battle->gameMode == GameMode::Raid) return true;
    if (!battle->raidController) {
        Log::Warning("Raid: the mode is not part of this game");
        return false;
    }
    if (battle->state != GameState::Battle) {
        Log::Warning("Raid: the Raid can only start from a battle");
        return false;
    }
    battle->StartExtraMode(GameMode::Raid, -1);
    return true;
}

void RaidController::Init() {
    if (initialised_) return;
    initialised_ = true;
    InitLevelCountDown();
    RaidBossGroup::RegisterTemplate();
    LootBox::RegisterTemplate();
    gameState = GameState::PreBattle;
    // Boss level 1 is set by default, so stageData is filled even before the first run.
    FetchBossData();
}

void RaidController::Start() {
    ownTrainHeadId = UsingTrainHeadId();
}

// ---- the contract ----

ExtraModeBattle::KeyAccess RaidController::Keys() const {
    return {&BossHuntProfile::raidKeyCount, &BossHuntProfile::raidAdsWatched, &BossHuntProfile::AddRaidKey,
            &BossHuntProfile::UseRaidKey};
}

bool RaidController::ReadKeyTable(KeyTable& out) const {
    const RaidData* data = Data();
    if (!data) return false;
    out = {data->maxKey, data->adsKey, data->maxAdsPerDay};
    return true;
}

// This is the number of raids the player has started, not the boss level reached; StartBattle
// raises it.
int RaidController::GetCurrentLevel() {
    const BossHuntProfile* profile = KeyProfile();
    return profile ? profile->raidPlaySessionCount : 0;
}

RaidBossGroup* RaidController::CurrentGroup() const {
    // Also covers the empty list before the spots are placed and after ResetBattle.
    if (curGroupIndex < 0 || curGroupIndex >= static_cast<int>(bossGroups.size())) return nullptr;
    return bossGroups[static_cast<size_t>(curGroupIndex)].Get();
}

float RaidController::GetBattleProgress() {
    const RaidBossGroup* group = CurrentGroup();
    // Measured against the hit points recorded at spawn, so the bar starts full for each boss
    // whatever its level.
    return group ? BossHpProgress(group->boss.Get(), group->MaxBossHp()) : 0.0f;
}

std::string RaidController::GetBattleProgressInfo() {
    const RaidBossGroup* group = CurrentGroup();
    return group ? BossHpText(group->boss.Get()) : std::string();
}

void RaidController::FetchBossData() {
    StageDatabase* stages = GameManager::Data<StageDatabase>();
    const RaidData* data = Data();
    if (!stages || !data) return;
    // When the table has no stage for this level the previous stageData stays, and the next boss
    // gets the same strength as the last.
    if (const StageData* stage = stages->GetStageData(data->GetEquivalentStage(currentBossLevel))) stageData = *stage;
}

void RaidController::NextLevel() {
    currentBossLevel = 1;
    FetchBossData();
}

// ---- the run ----

Coroutine RaidController::InitBattle(int) {
    // Read again for each run, since the player may have changed heads since the last one;
    // GotoNormalMode puts this head back.
    ownTrainHeadId = UsingTrainHeadId();
    currentBossLevel = 1;
    FetchBossData();
    totalRewardsReceived.clear();
    FinishedLootBoxAnimationCount = 0;
    // Until StartBattle moves the state on, Update only records the train's position and
    // OnAgentDead ignores deaths, so the try-out screen can stay open as long as the player likes.
    gameState = GameState::PreBattle;
    const MapData* maps = GameManager::Data<MapData>();
    const MapTemplate* map = maps ? maps->GetRaidMap() : nullptr;
    if (!CanLoadMap(map, "RaidController: no Raid map to load; back to the normal level")) co_return;
    co_await CoLoadModeMap(map, [this] { SetUpMap(); });
    // The run begins with the player's choice on the try-out screen.
    if (auto* tryOut = FindModePanel<RaidTryOutTrainPanel>()) {
        tryOut->Show();
    } else {
        Log::Error("RaidController: no try-out screen; the run starts with the player's own head");
        StartBattle();
    }
}

void RaidController::SetUpMap() {
    GameController* battle = Battle();
    Train* train = battle ? battle->train : nullptr;
    enemyKilledCount = 0;
    curGroupIndex = 0;
    if (CameraController* camera = CameraController::Instance()) camera->SetCameraByGameMode(GameMode::Raid);
    MapController* mapController =
        battle && battle->currentMap ? battle->currentMap->GetComponent<MapController>() : nullptr;
    SplineTrack* track = mapController ? mapController->splineComputer : nullptr;
    if (!track) Log::Error("RaidController: the loaded map has no track; no boss spot is placed");
    PlaceBossGroups(track);
    if (mapController) mapController->SetBarrierView(false);
    // The battle keeps its former track when the map has none.
    if (battle && track) battle->splineComputer = track;
    if (train) {
        if (track) {
            train->SetPath(track);
            train->SetPathPercent(0.0);
        }
        // The spots stand to the right of the track.
        train->SetAttackSide(false);
    }
    lastTrainPercent_ = 0.0;
    if (CameraController* camera = CameraController::Instance()) {
        // Targets left from before, such as an earlier boss, are dropped so that the camera starts
        // on the train's head alone.
        camera->ClearCameraTargets();
        if (Transform* head = battle ? battle->TrainHeadTransform() : nullptr) camera->AddCameraTarget(head, 1, 1);
    }
}

void RaidController::PlaceBossGroups(SplineTrack* track) {
    const RaidData* data = Data();
    if (!track || !data) return;
    const float length = track->length();
    // The gap as a fraction of the lap: 15 units on a track of 300 give 0.05.
    distanceBetweenGroupPercent = length > 0.0f ? distanceBetweenGroup / length : 0.0f;
    const auto spots = raid_rules::PlaceSpots(data->bossGroupPerLevel, distanceBetweenGroup, triggerOffset, length);
    if (spots.empty()) Log::Error("RaidController: the track has no length; no boss spot is placed");
    const Prefab* prefab = Resources::Load(RaidBossGroup::TEMPLATE);
    for (const raid_rules::BossSpot& spot : spots) {
        SplineSample sample;
        track->Evaluate(spot.samplePercent, sample);
        const Vector3 position = raid_rules::SpotPosition(sample, groupToRailDistance);
        auto* group = FastPoolExtension::Spawn<RaidBossGroup>(prefab, position, nullptr, GROUP_PRELOAD);
        if (!group) {
            Log::Error("RaidController: a boss spot cannot be made");
            // A spot that cannot be made is left out of the list, so curGroupIndex never has to
            // step over a hole.
            continue;
        }
        // The turn is for looks only: SpawnBoss takes its directions from the positions of the
        // spot and the rail, not from this rotation.
        group->transform().SetRotation(Quaternion::AngleAxis(Random::Range(0.0f, 360.0f), Vector3::up()));
        // A stop point before the start of the track belongs to the end of the lap: -0.02 is
        // stored as 0.98, within the range that the follower's percent is compared in.
        group->stopTriggerPercent = WrapPercent(spot.triggerPercent);
        group->positionOnRail = sample;
        group->zombiePerGroup = data->bossPerGroup;
        // The boss appears 1 to 2 units off by default and walks in to the spot itself.
        group->zombieDestination = position;
        group->zombieSpawnDistanceRange = zombieSpawnDistanceRange;
        bossGroups.emplace_back(group);
    }
    // Only the current spot gets a boss. The others count as clear, so the train drives past them.
    SpawnCurrentBoss();
}

void RaidController::SpawnCurrentBoss() {
    RaidBossGroup* group = CurrentGroup();
    if (!group) return;
    Log::Info("<color=red>Boss level " + std::to_string(currentBossLevel) + "</color>");
    // A percentage of the Boss1 row's hit points, taken from the stage's last level; without
    // levels, 100 leaves the row's value unchanged.
    const BigInteger hp = stageData.levels.empty() ? BigInteger(100) : stageData.levels.back().hpBonusMultiplier.Value;
    if (!group->SpawnBoss(hp)) return;
    // The listener sits on the boss, so it holds a Ref and checks the game mode again instead of
    // relying on this controller still being in a raid.
    group->ListenBossDamage([self = Ref<RaidController>(this)] {
        GameController* battle = self ? self->Battle() : nullptr;
        if (!battle || battle->gameMode != GameMode::Raid) return;
        if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) hud->UpdateProgress();
    });
}

void RaidController::StartBattle() {
    // One start per run, however often the try-out screen asks.
    if (gameState != GameState::PreBattle) return;
    BossHuntProfile* profile = KeyProfile();
    // Raised before the tracking event, so the first raid is reported as 1.
    if (profile) ++profile->raidPlaySessionCount;
    const RaidData* data = Data();
    BeginBattle(data ? data->levelTimeOut : 60);
    if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) {
        hud->SetInfo(GameMode::Raid);
        hud->SetTimeTxt(data ? data->levelTimeOut : 60);
    }
    TrackingManager::TrackEvent("start_level_raid", "level", profile ? profile->raidPlaySessionCount : 0);
}

void RaidController::Update() {
    GameController* battle = Battle();
    Train* train = battle ? battle->train : nullptr;
    SplineFollower* follower = train ? train->Follower() : nullptr;
    if (!follower) return;
    const double now = follower->percent();
    const double before = lastTrainPercent_;
    // Stored before the early return, so the position stays current outside the battle too.
    // Otherwise the first battle frame would span all the distance covered since the last one and
    // could report stop points passed long ago.
    lastTrainPercent_ = now;
    if (gameState != GameState::Battle || now == before) return;
    for (size_t i = 0; i < bossGroups.size(); ++i) {
        const RaidBossGroup* group = bossGroups[i].Get();
        // The whole step of the frame is tested, because the train seldom lands exactly on a stop
        // point: going from 0.48 to 0.51 passes one at 0.50.
        if (group && raid_rules::Crossed(before, now, group->stopTriggerPercent))
            OnStopTriggerCrossed(static_cast<int>(i));
    }
}

void RaidController::OnStopTriggerCrossed(int groupIndex) {
    GameController* battle = Battle();
    Train* train = battle ? battle->train : nullptr;
    // A train that already stands still ignores further crossings, including a second one in the
    // same frame.
    if (!train || !train->IsMoving) return;
    if (groupIndex < 0 || groupIndex >= static_cast<int>(bossGroups.size())) return;
    const RaidBossGroup* crossed = bossGroups[static_cast<size_t>(groupIndex)].Get();
    // Spots whose boss is dead or was never spawned do not hold the train.
    if (!crossed || crossed->IsAllZombieDead()) return;
    if (const RaidBossGroup* current = CurrentGroup()) {
        // The camera frames the boss together with the head while the train stands there.
        if (BossZombie* b = current->boss.Get(); b && CameraController::Instance())
            CameraController::Instance()->AddCameraTarget(&b->transform(), 1, 1);
    }
    train->Stop();
    Log::Warning("train stop on raid boss group");
}

void RaidController::OnAgentDead(AgentDeadEvent& e) {
    if (gameState != GameState::Battle || !e.deadAgent) return;
    bool currentCleared = false;
    for (size_t i = 0; i < bossGroups.size(); ++i) {
        RaidBossGroup* group = bossGroups[i].Get();
        // The check comes before the index comparison on purpose: a boss that died at another spot
        // is still forgotten there, but only the current spot's boss advances the run.
        if (group && group->CheckRemoveDeadZombie(e.deadAgent) && static_cast<int>(i) == curGroupIndex)
            currentCleared = true;
    }
    if (!currentCleared) return;
    ++enemyKilledCount;
    // Must precede the level increase below, since the loot is drawn for the level of the boss
    // just killed.
    DropLoot(e.deadAgent->transform().position());
    TrackingManager::TrackEvent("raid_boss_kill", "level", currentBossLevel);
    GameManager* gm = GameManager::ExistingInstance();
    const RaidData* data = Data();
    // Time is added only while the countdown runs: with 12 seconds left and a bonus of 5 it
    // continues from 17.
    if (gm && data && gm->processManager.IsRunning(&levelCountDown)) {
        levelCountDown.SetCurrent(levelCountDown.Current() + data->bonusTimeOnKillBoss);
        if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) hud->SetTimeTxt(levelCountDown.Current());
    }
    if (RaidRewardProfile* pass = GameManager::Profile<RaidRewardProfile>()) pass->AddBossKillCount();
    // SpawnCurrentBoss reads the spot, the level and the stage, so these are moved on first. The
    // next boss is then already up before the train starts again.
    curGroupIndex = raid_rules::NextSpot(curGroupIndex, static_cast<int>(bossGroups.size()));
    ++currentBossLevel;
    FetchBossData();
    SpawnCurrentBoss();
    // A restart still waiting is replaced, so only one is pending at a time.
    if (moveSequence_) StopCoroutine(moveSequence_);
    moveSequence_ = StartCoroutine(CoMoveAfterKill());
}

void RaidController::DropLoot(Vector3 position) {
    const RaidData* data = Data();
    if (!data) return;
    // The items are granted here, before any box flies. The boxes are display only, and a box lost
    // on the way costs the player nothing.
    const std::vector<ItemData> items =
        ClaimRewardCommand::Execute(data->GetLevelReward(currentBossLevel, rewardRandomizer), false, 0.0f);
    totalRewardsReceived.insert(totalRewardsReceived.end(), items.begin(), items.end());
    auto* hud = FindModePanel<ExtraModeInBattlePanel>();
    GameObject* icon = hud ? hud->ImageLoot() : nullptr;
    // A null target is allowed: the box then finds no point to fly to and counts as arrived right
    // after its hop.
    RectTransform* target = icon ? icon->GetComponent<RectTransform>() : nullptr;
    const Prefab* prefab = Resources::Load(LootBox::TEMPLATE);
    for (size_t i = 0; i < items.size(); ++i) {
        // One box for each granted item, dropped from 2 units above the place of death.
        auto* box = FastPoolExtension::Spawn<LootBox>(prefab, position + Vector3{0, 2, 0}, nullptr, LootBox::PRELOAD);
        if (!box) continue;
        box->SetInfo(target, *data, [self = Ref<RaidController>(this)] {
            RaidController* raid = self.Get();
            if (!raid) return;
            // Counts arrivals, not grants, so the number on the display rises as each box lands.
            ++raid->FinishedLootBoxAnimationCount;
            if (auto* display = FindModePanel<ExtraModeInBattlePanel>())
                display->SetTextLootCount(raid->FinishedLootBoxAnimationCount);
        });
    }
}

Coroutine RaidController::CoMoveAfterKill() {
    co_await WaitForSeconds{MOVE_AFTER_KILL};
    // The run may have ended during the wait, and then the train must stay where it is.
    if (gameState != GameState::Battle) co_return;
    MoveTrainOn();
    Log::Warning("train move after killing boss");
}

void RaidController::FinishBattle(bool) {
    // When EndBattle refuses, nothing below runs, so neither the key nor the chest is handled for
    // that call. The win flag is not used, because a raid ends the same way either way.
    if (!EndBattle()) return;
    if (moveSequence_) StopCoroutine(moveSequence_);
    moveSequence_ = {};
    if (totalRewardsReceived.empty()) {
        // Nothing was won: straight back, and the key is kept.
        GotoNormalMode();
        return;
    }
    UseKey();
    if (auto* list = FindModePanel<BossRaidPanel>()) list->RefreshInfo();
    if (chestSequence_) StopCoroutine(chestSequence_);
    chestSequence_ = StartCoroutine(CoShowChest());
    // The chest shows the collected loot and does not depend on the boss level, so the level can
    // be reset while the chest is still waiting to open.
    currentBossLevel = 1;
    FetchBossData();
}

Coroutine RaidController::CoShowChest() {
    co_await WaitForSeconds{CHEST_DELAY};
    // A copy is sorted for display; totalRewardsReceived keeps its order for the bonus draw.
    std::vector<ItemData> items = totalRewardsReceived;
    raid_rules::SortByTierDescending(items);
    ShowChest(std::move(items), true);
}

void RaidController::ShowChest(std::vector<ItemData> items, bool withBonus) {
    auto* chest = FindModePanel<OpenChestPanel>();
    if (!chest) {
        Log::Error("RaidController: no chest screen; back to the normal level");
        // Leaving the mode hangs on the chest being closed, so without a chest it has to happen
        // here.
        GotoNormalMode();
        return;
    }
    chest->SetInfosAndShow(items, withBonus);
    chest->SetOnHideAction([self = Ref<RaidController>(this)] {
        if (RaidController* raid = self.Get()) raid->GotoNormalMode();
    });
}

void RaidController::ClaimBonusLootBoxReward() {
    const RaidData* data = Data();
    if (!data) return;
    // A share of exactly 1 is accepted. Anything above it would make the resize below grow the
    // list with blank items.
    if (data->bonusRewardPercentage > 1.0f) {
        // More than the run's loot cannot be given again; nothing is granted.
        Log::Error("RaidController: bonusPercentage > 1");
        return;
    }
    std::vector<ItemData> loot = totalRewardsReceived;
    // An even shuffle: every item may be among those given again.
    for (size_t i = loot.size(); i-- > 1;) {
        // The upper bound is exclusive, so j runs from 0 to i and an item may keep its place. Four
        // items take i through 3, 2 and 1; an empty list skips the loop.
        const size_t j = static_cast<size_t>(Random::Range(0, static_cast<int>(i) + 1));
        std::swap(loot[i], loot[j]);
    }
    // Keeping the front of the shuffled list is a random pick in which no entry is taken twice.
    loot.resize(
        static_cast<size_t>(raid_rules::BonusCount(data->bonusRewardPercentage, static_cast<int>(loot.size()))));
    std::vector<RawReward> rows;
    rows.reserve(loot.size());
    // The claim command takes reward rows, so the granted items are turned back into rows with the
    // same type, tier, value and multiplier.
    for (const ItemData& item : loot) {
        RawReward row;
        row.RewardType = item.type;
        row.Rarity = item.tier;
        row.BaseQuantity = item.value;
        row.RewardMultiplier = item.rewardMultiplier;
        rows.push_back(row);
    }
    // From here on the list holds only the bonus, not the run's loot plus the bonus.
    totalRewardsReceived = ClaimRewardCommand::Execute(rows, false, 0.0f);
    std::vector<ItemData> shown = totalRewardsReceived;
    raid_rules::SortByTierDescending(shown);
    ShowChest(std::move(shown), false);
}

void RaidController::SetCurrentUsingTrainHeadId(int id) {
    TrainHeadManager* heads = Heads();
    if (!heads) return;
    // ownTrainHeadId is left alone, which is what lets GotoNormalMode undo the try-out.
    heads->TryTrainHead(id);
    const TrainHeadInfo* info = heads->GetTrainHeadInfoById(id);
    TrackingManager::TrackEvent("try_train_head_raid_mode", "name",
                                info && info->data ? info->data->Name : std::string());
}

void RaidController::ResetBattle() {
    for (const Ref<RaidBossGroup>& group : bossGroups) {
        // Spots that are already inactive are skipped, so none is despawned twice.
        if (RaidBossGroup* g = group.Get(); g && g->gameObject()->activeSelf()) g->Despawn();
    }
    bossGroups.clear();
    lastTrainPercent_ = 0.0;
}

void RaidController::GotoNormalMode() {
    // Both waits are cancelled first, so that no chest opens and no train restarts once the normal
    // level is back.
    if (chestSequence_) StopCoroutine(chestSequence_);
    chestSequence_ = {};
    if (moveSequence_) StopCoroutine(moveSequence_);
    moveSequence_ = {};
    if (TrainHeadManager* heads = Heads()) heads->TryTrainHead(ownTrainHeadId);
    GameController* battle = Battle();
    // Undoes the side set in SetUpMap for the raid's spots.
    if (battle && battle->train) battle->train->SetAttackSide(true);
    ResetBattle();
    ReturnToNormalLevel();
}

RaidController* BuildRaidMode(Scene& scene, GameController* battle) {
    // The slot is passed as a member pointer; while it is empty, LoadGameMode refuses to enter the
    // raid.
    return BuildModeController<RaidController>(scene, battle, &GameController::raidController, "RaidController");
}

}  // namespace rh
