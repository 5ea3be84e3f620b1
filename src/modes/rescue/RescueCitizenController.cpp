/*
 * Runs one level of the mode from map load to result panel. InitBattle loads the map, SetUpMap
 * puts the groups and the train in place, and StartBattle starts the countdown. From there two
 * inputs drive the battle: Update compares the train's track percent with the groups' triggers and
 * stops the train, while OnAgentDead hands a death to the groups, moves curGroupIndex on and sends
 * the train off again. Group objects live on in groupPool_, and citizenGroups lists those of the
 * current level. PlaceGroups appends to that list, so ResetBattle has to empty it between levels.
 */
#include "modes/rescue/RescueCitizenController.h"

#include <algorithm>

#include "battle/Agent.h"
#include "battle/BattleTemplates.h"
#include "battle/CameraController.h"
#include "battle/GameController.h"
#include "battle/LosePanel.h"
#include "battle/MapController.h"
#include "battle/WinPanel.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/world/SplineFollower.h"
#include "engine/world/SplineTrack.h"
#include "framework/ui/LoadingUI.h"
#include "liveops/QuestManager.h"
#include "modes/BossHuntData.h"
#include "modes/BossHuntProfile.h"
#include "modes/bosshunt/Human.h"
#include "modes/common/BossRaidPanel.h"
#include "modes/common/ExtraModeInBattlePanel.h"
#include "modes/common/ModePanels.h"
#include "modes/rescue/RescueCitizenGroup.h"
#include "modes/rescue/RescueCitizenRules.h"
#include "services/AttributionController.h"
#include "services/AttributionEventData.h"
#include "services/TrackingManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/MapData.h"
#include "shell/ServiceManager.h"

namespace rh {

RescueCitizenController::RescueCitizenController() : TableLevelMode(&BossHuntProfile::rescueCitizenLevel) {
    citizenGroups.reserve(10);
}

void RescueCitizenController::Init() {
    // A second call must do nothing, or the rescue listener would be added twice.
    if (initialised_) return;
    initialised_ = true;
    LoadSavedLevel();
    InitLevelCountDown();
    gameState = GameState::PreBattle;
    EventManager::Instance().AddListener(this, &RescueCitizenController::OnCitizenRescued);
    Human::RegisterTemplate();
    humanPrefab = Resources::Load(Human::TEMPLATE);
    // A lost level's pop-up shows the rescued citizens against the level's count.
    Ref<RescueCitizenController> self(this);
    // The callback sits in a static of LosePanel and can outlive this controller, so it holds a
    // Ref and answers 0 once the object is gone.
    LosePanel::totalCitizenCount = [self] { return self ? self->totalCitizenCount : 0; };
}

void RescueCitizenController::SetStageData(int level) {
    TableLevelMode::SetStageData(level);
    // The weights are read from stageData, so the base call has to come first.
    rescue_rules::FillEnemyWeights(enemyRandomizer, stageData);
}

// ---- the contract ----

ExtraModeBattle::KeyAccess RescueCitizenController::Keys() const {
    return {&BossHuntProfile::rescueCitizenKeyCount, &BossHuntProfile::rescueAdsWatched,
            &BossHuntProfile::AddRescueCitizenKey, &BossHuntProfile::UseRescueCitizenKey};
}
int RescueCitizenController::GetUnlockStage() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    return config ? config->stageUnlockRescueCitizen : 0;
}
float RescueCitizenController::GetBattleProgress() {
    // No citizens are counted until groups are placed, and this keeps the division below from
    // running on zero. With 3 of 12 rescued the result is 0.25.
    if (totalCitizenCount <= 0) return 0.0f;
    return static_cast<float>(rescuedCitizenCount) / static_cast<float>(totalCitizenCount);
}
std::string RescueCitizenController::GetBattleProgressInfo() {
    return std::to_string(rescuedCitizenCount) + " / " + std::to_string(totalCitizenCount);
}
// ---- battle ----

Coroutine RescueCitizenController::InitBattle(int level) {
    // Asking for the level already loaded keeps its stage data and the enemy weights filled for
    // it.
    if (level != currentLevel) {
        currentLevel = level;
        SetStageData(level);
    }
    gameState = GameState::PreBattle;
    const MapData* maps = GameManager::Data<MapData>();
    const MapTemplate* map = maps ? maps->GetRescueCitizenMap() : nullptr;
    if (!CanLoadMap(map, "RescueCitizenController: no Rescue Citizen map to load; back to the normal level")) co_return;
    // The countdown starts after the awaited load, so loading time does not count against the
    // player.
    co_await CoLoadModeMap(map, [this] { SetUpMap(); });
    StartBattle();
}

void RescueCitizenController::SetUpMap() {
    GameController* battle = Battle();
    Train* train = battle ? battle->train : nullptr;
    MapController* mapController =
        battle && battle->currentMap ? battle->currentMap->GetComponent<MapController>() : nullptr;
    SplineTrack* track = mapController ? mapController->splineComputer : nullptr;
    curGroupIndex = 0;
    rescuedCitizenCount = 0;
    if (!track) Log::Error("RescueCitizenController: the loaded map has no track; no group is placed");
    // Called even without a track, because PlaceGroups zeroes totalCitizenCount before it gives
    // up.
    PlaceGroups(track);
    if (mapController) mapController->SetBarrierView(false);
    if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) hud->SetInfo(GameMode::RescueCitizen);
    if (battle && track) battle->splineComputer = track;
    if (train && track) {
        train->SetPath(track);
        train->SetPathPercent(0.0);
    }
    // Has to match the train's new start: Update takes the span from this value to the current
    // percent as the stretch driven since the last frame.
    lastTrainPercent_ = 0.0;
    if (CameraController* camera = CameraController::Instance()) {
        camera->ClearCameraTargets();
        if (Transform* head = battle ? battle->TrainHeadTransform() : nullptr) camera->AddCameraTarget(head, 1, 1);
    }
}

// Hands out the group for a slot, waking the one put away there by Despawn or building it on first
// use. A new group is a child of this controller and gets its layout once; later levels keep its
// spawn points and barriers. Returns null when there is no scene to build in.
RescueCitizenGroup* RescueCitizenController::TakeGroup(size_t index) {
    if (index < groupPool_.size() && groupPool_[index]) {
        groupPool_[index]->gameObject()->SetActive(true);
        return groupPool_[index].Get();
    }
    Scene* scene = gameObject()->scene();
    if (!scene) return nullptr;
    GameObject* object = scene->CreateGameObject("RescueCitizenGroup" + std::to_string(index), &transform());
    auto* group = object->AddComponent<RescueCitizenGroup>();
    group->BuildDefaultLayout();
    // Slots skipped on the way stay empty and are filled when asked for: index 3 on a pool of one
    // gives four slots, with 1 and 2 empty.
    if (groupPool_.size() <= index) groupPool_.resize(index + 1);
    groupPool_[index] = group;
    return group;
}

void RescueCitizenController::PlaceGroups(SplineTrack* track) {
    totalCitizenCount = 0;
    const RescueCitizenData* data = Data();
    if (!track || !data) return;
    const float length = track->length();
    // The gap as a fraction of the track: 15 units on a track of 300 give 0.05.
    distanceBetweenGroupPercent = length > 0.0f ? distanceBetweenGroup / length : 0.0f;
    const auto spots = rescue_rules::PlaceGroups(data->citizenGroupPerLevel, distanceBetweenGroup, length);
    if (spots.empty()) Log::Error("RescueCitizenController: the track has no length; no group is placed");
    // Hit points are scaled in percent, so the fallback of 100 leaves them as the enemy table has
    // them. The last entry of the stage's levels decides, as it does for the enemy weights.
    const BigInteger hp = stageData.levels.empty() ? BigInteger(100) : stageData.levels.back().hpBonusMultiplier.Value;
    GameController* battle = Battle();
    Transform* head = battle ? battle->TrainHeadTransform() : nullptr;
    for (size_t i = 0; i < spots.size(); ++i) {
        SplineSample sample;
        track->Evaluate(spots[i].samplePercent, sample);
        RescueCitizenGroup* group = TakeGroup(i);
        if (!group) continue;
        group->transform().SetPosition(rescue_rules::GroupPosition(sample, groupToRailDistance));
        // The prefabs and the train head have to be on the group by the end of this frame, when
        // the spawning begun by SetInfo reads them.
        group->humanPrefab = humanPrefab;
        group->barrierExplosionVfx = Resources::Load(battle_templates::ZOMBIE_ATTACK_VFX);
        group->train = head ? head->gameObject() : nullptr;
        // Added up from the table, since the citizens themselves are spawned later: 4 groups of 5
        // give 20.
        totalCitizenCount += data->citizenPerGroup;
        RescueStopTrigger trigger;
        trigger.percent = spots[i].triggerPercent;
        trigger.listening = true;
        // The group keeps the address of enemyRandomizer and draws from it after this call
        // returns; Despawn drops that pointer again.
        group->SetInfo(data->citizenPerGroup, &enemyRandomizer, data->zombiePerGroup, hp, sample, trigger);
        citizenGroups.emplace_back(group);
    }
}

void RescueCitizenController::StartBattle() {
    BeginBattle(LevelTimeOut());
    TrackingManager::TrackEvent("start_level_rescue_cititzen", "level", SavedLevel(currentLevel));
    if (AttributionController* attribution = AttributionController::ExistingInstance())
        attribution->TrackEvent(AttributionEventParams::PLAY_RESCUE_CITIZEN);
}

// Finds the stop points the train went over since the last frame. The whole stretch is tested, so
// a long frame cannot jump over a stop: from 0.10 to 0.13, a trigger at 0.12 fires. A trigger the
// train already stood on in the last frame does not fire, as the lower end is excluded.
void RescueCitizenController::Update() {
    if (citizenGroups.empty()) return;
    GameController* battle = Battle();
    Train* train = battle ? battle->train : nullptr;
    SplineFollower* follower = train ? train->Follower() : nullptr;
    if (!follower) return;
    const double now = follower->percent();
    const double before = lastTrainPercent_;
    lastTrainPercent_ = now;
    for (size_t i = 0; i < citizenGroups.size(); ++i) {
        RescueCitizenGroup* group = citizenGroups[i].Get();
        if (!group) continue;
        RescueStopTrigger& trigger = group->stopTrigger();
        // OnAgentDead turns listening off for cleared groups, which lets the train pass them
        // without a stop.
        if (!trigger.listening || trigger.fired) continue;
        if (before < trigger.percent && now >= trigger.percent) {
            trigger.fired = true;
            OnStopTriggerCrossed(static_cast<int>(i));
        }
    }
}

// The camera turns to the group at curGroupIndex, the one the train waits for, whatever index was
// crossed.
void RescueCitizenController::OnStopTriggerCrossed(int) {
    GameController* battle = Battle();
    Train* train = battle ? battle->train : nullptr;
    // A train already standing needs no stop, and leaving here also avoids adding another camera
    // target.
    if (!train || !train->IsMoving) return;
    if (curGroupIndex >= 0 && curGroupIndex < static_cast<int>(citizenGroups.size())) {
        RescueCitizenGroup* group = citizenGroups[static_cast<size_t>(curGroupIndex)].Get();
        if (CameraController* camera = CameraController::Instance(); camera && group)
            camera->AddCameraTarget(&group->transform(), 0.5f, 1.0f);
    }
    Log::Warning("train stop on citizen group");
    train->Stop();
}

void RescueCitizenController::OnAgentDead(AgentDeadEvent& e) {
    if (gameState != GameState::Battle) return;
    std::vector<bool> clear;
    clear.reserve(citizenGroups.size());
    for (const Ref<RescueCitizenGroup>& ref : citizenGroups) {
        RescueCitizenGroup* group = ref.Get();
        // A group that no longer exists counts as clear, so it cannot block the level.
        clear.push_back(group ? group->CheckRemoveDeadZombie(e.deadAgent) : true);
    }
    // With groups 0 and 1 clear and 2 not, an index of 0 becomes 2, and the train may drive past
    // both. If only group 1 is clear while the train waits for group 0, the index stays 0 and
    // nothing moves.
    const int next = rescue_rules::NextUnclearedGroup(clear, curGroupIndex);
    if (next != curGroupIndex) {
        // Every cleared group up to the one the train now waits for lets the train pass.
        for (int i = curGroupIndex; i < next; ++i) {
            if (RescueCitizenGroup* group = citizenGroups[static_cast<size_t>(i)].Get())
                group->stopTrigger().listening = false;
        }
        curGroupIndex = next;
        // After the last group there is nothing to drive to, so no move is scheduled.
        if (next < static_cast<int>(citizenGroups.size())) {
            // A further clearing during the wait starts the 1.5 seconds again, which keeps a
            // single move pending.
            if (moveSequence_) StopCoroutine(moveSequence_);
            moveSequence_ = StartCoroutine(CoMoveOnAfterWait());
        }
    }
    if (std::all_of(clear.begin(), clear.end(), [](bool c) { return c; })) FinishBattle(true);
}

Coroutine RescueCitizenController::CoMoveOnAfterWait() {
    co_await WaitForSeconds{WAIT_AFTER_GROUP};
    // The battle can end during the wait, and the train must not set off behind a result panel.
    if (gameState != GameState::Battle) co_return;
    MoveTrainOn();
    Log::Warning("train move after wait citizen");
}

void RescueCitizenController::OnCitizenRescued(CitizenRescuedEvent& e) {
    // The event does not tell which group the citizen belongs to, so all are asked; a group
    // without it changes nothing. The reference has to go because the citizen returns to its pool
    // and may be reused, and a later Despawn would otherwise touch it again.
    for (const Ref<RescueCitizenGroup>& group : citizenGroups) {
        if (group) group->ForgetCitizen(e.rescuedCitizen);
    }
    // Only the count is skipped before the battle; the reference above is dropped in either case.
    if (gameState == GameState::PreBattle) return;
    ++rescuedCitizenCount;
    if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) hud->UpdateProgress();
}

void RescueCitizenController::FinishBattle(bool isWin) {
    // When EndBattle refuses, nothing below runs, so no key is spent and no panel opens.
    if (!EndBattle()) return;
    // A pending move would otherwise outlast the battle it was started for.
    if (moveSequence_) StopCoroutine(moveSequence_);
    moveSequence_ = {};

    if (isWin) {
        UseKey();
        if (auto* list = FindModePanel<BossRaidPanel>()) list->RefreshInfo();
        WinPanelShowRequest request = LevelWinRequest(currentLevel, false, GameMode::RescueCitizen);
        request.nextAction = [this] { GotoNormalMode(); };
        // The whole level's count is shown, not rescuedCitizenCount: the win comes with the last
        // zombie's death, when the citizens of that group have only begun to run.
        request.rescueNum = totalCitizenCount;
        if (auto* win = FindModePanel<WinPanel>()) win->SetInfosAndShow(std::move(request));
        TrackingManager::TrackEvent("finish_level_rescue_cititzen", "result", "win", "level", currentLevel);
        if (ServiceManager* services = ServiceManager::ExistingInstance(); services && services->QuestManager) {
            services->QuestManager->AddOrSetQuestProgress(QuestType::ClearRescue, std::to_string(SavedLevel(0)));
            services->QuestManager->AddOrSetQuestProgress(QuestType::ClearRescueQuantity, "1");
        }
        // Comes last, so that the panel, tracking and quest calls above still read the level just
        // won.
        NextLevel();
    } else {
        if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) hud->ShowGiveUpButton(false);
        // Only groups that still have zombies are overrun; citizens of a cleared group are left to
        // finish their run.
        for (const Ref<RescueCitizenGroup>& group : citizenGroups) {
            if (group && !group->isAllZombieDead) group->SetZombieAttack();
        }
        if (auto* lose = FindModePanel<LosePanel>())
            lose->SetInfosAndShow([this] { GotoNormalMode(); }, -1, -1, false, rescuedCitizenCount);
        TrackingManager::TrackEvent("finish_level_rescue_cititzen", "result", "lose");
    }
}

void RescueCitizenController::NextLevel() {
    // The zombie kinds are drawn afresh for the level played again too.
    if (!UnlockNextLevel()) rescue_rules::FillEnemyWeights(enemyRandomizer, stageData);
}

// Empties the level but keeps the group objects: Despawn puts them away inactive, and groupPool_
// still holds them for the next TakeGroup.
void RescueCitizenController::ResetBattle() {
    for (const Ref<RescueCitizenGroup>& group : citizenGroups) {
        if (group) group->Despawn();
    }
    citizenGroups.clear();
    lastTrainPercent_ = 0.0;
}

void RescueCitizenController::GotoNormalMode() {
    // Citizens and zombies go back to their pools before the normal level is brought in.
    ResetBattle();
    ReturnToNormalLevel();
}

// Fills and shows the win panel without a battle: no group is placed and the counters stay as they
// are.
void RescueCitizenController::QuickSweep(int level) {
    WinPanelShowRequest request = LevelWinRequest(level, false, GameMode::RescueCitizen);
    request.delayBeforeShowing = 0.0f;
    request.isQuickSweep = true;
    // The citizens of a whole level, also before any level was played here.
    const RescueCitizenData* data = Data();
    // With 4 groups of 5 citizens this reports 20; without the table the total of the last placed
    // level has to do.
    request.rescueNum = data ? data->citizenGroupPerLevel * data->citizenPerGroup : totalCitizenCount;
    if (auto* win = FindModePanel<WinPanel>()) win->SetInfosAndShow(std::move(request));
}

RescueCitizenController* BuildRescueCitizenMode(Scene& scene, GameController* battle) {
    return BuildModeController<RescueCitizenController>(scene, battle, &GameController::rescueCitizenController,
                                                        "RescueCitizenController");
}

}  // namespace rh
