/*
 * Runs the train as one unit: a head picked from the profile, a list of wagons behind it, a tail
 * and seats for robots. The head's follower carries the speed, and the other parts are placed at
 * distances from it. Movement, fire and side are stored here as well as passed on, so that parts
 * added later start in the same state. Merging runs as coroutines over several frames, guarded by
 * isMerging and a count of pairs still under way, and writes the wagon levels to the profile at
 * its end.
 */
#include "battle/train/Train.h"

#include <cmath>

#include "battle/CameraController.h"
#include "battle/train/BotBattleController.h"
#include "battle/train/OnTrainBotSlot.h"
#include "battle/train/Robot.h"
#include "battle/train/TrainFatality.h"
#include "battle/train/TrainHead.h"
#include "battle/train/Wagon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/world/ParticleEffect.h"
#include "framework/events/EventManager.h"
#include "framework/pool/FastPoolExtension.h"
#include "liveops/QuestManager.h"
#include "progression/TrainHeadEvents.h"
#include "progression/TrainHeadProfile.h"
#include "progression/UpgradeEvents.h"
#include "progression/UpgradeManager.h"
#include "progression/UpgradeProfile.h"
#include "services/TrackingManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/LeftPanel.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"
#include "shell/WagonData.h"

namespace rh {

GameConfig* Train::gameConfig() const {
    return GameManager::Data<GameConfig>();
}

PlayerProfile* Train::playerProfile() const {
    return GameManager::Profile<PlayerProfile>();
}

const WagonData* Train::wagonData() const {
    return Wagon::Table();
}

namespace {
void PlaySound(const std::string& sound) {
    if (SoundManager* sounds = SoundManager::ExistingInstance()) sounds->PlayOneShot(sound, 1.0f);
}
}  // namespace

void Train::Awake() {
    auto& bus = EventManager::Instance();
    // These four listeners stay while the train is hidden and go in OnDestroy; the head change is
    // heard only while it is enabled.
    bus.AddListener(this, &Train::OnAttackBonusUpdate);
    bus.AddListener(this, &Train::OnGoldBonusUpdate);
    bus.AddListener(this, &Train::OnLevelWagonBuy);
    bus.AddListener(this, &Train::OnNewLevelUpBonusItem);
}

void Train::OnEnable() {
    EventManager::Instance().AddListener(this, &Train::OnUseTrainHead);
}

void Train::OnDisable() {
    EventManager::Instance().RemoveListener(this, &Train::OnUseTrainHead);
    // Hiding the train ends a merge run under way (its sequences stop with it); a later run must be able to start.
    isMerging = false;
    pendingPairMerges_ = 0;
}

void Train::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
    // The delayed call captures this train, so it must not outlive it.
    levelUpEffectCall_.Kill();
}

void Train::Update() {
    if (!splineFollower) return;
    const GameConfig* config = gameConfig();
    // Without a config the top speed is 0, so the train can brake but not speed up.
    const float top = config ? config->trainSpeed : 0.0f;
    float& v = splineFollower->followSpeed;
    const float dt = Time::deltaTime();
    if (IsMoving && v < top) {
        v += accelerateSpeed * dt;
    } else if (!IsMoving && v > 0.0f) {
        // Stops at exactly 0 instead of rolling backwards: a speed of 0.3 with a step of 0.5
        // becomes 0, not -0.2.
        v = std::max(v - accelerateSpeed * dt, 0.0f);
    }
}

void Train::Init(bool isLeftAttack) {
    if (splineFollower) splineFollower->followSpeed = 0.0f;
    IsMoving = false;
    // The head comes before the wagons because it sets curWagonTheme and the current tail, which
    // the steps below use.
    SetTrainHead();
    wagons.clear();
    if (const PlayerProfile* player = playerProfile()) {
        for (int level : player->wagons)
            SpawnWagon(level);
    }
    PlaceTail();
    SetAttackSide(isLeftAttack);
}

void Train::PlaceTail() {
    if (!curTrainTail) return;
    // The tail is set up through the same call as a wagon, with level 0 and the index after the
    // last wagon: behind three wagons it gets index 3.
    curTrainTail->SetInfo(splineFollower, TailDistance(), static_cast<int>(wagons.size()), 0, curWagonTheme, IsMoving,
                          canFire, isAttackLeft);
}

bool Train::ShowHead(int id) {
    // Ids count from 1, so id 3 is trainHeads[2]. A bad id changes nothing, and callers must stop
    // on false because CurTrainHead may be null.
    if (id < 1 || id > static_cast<int>(trainHeads.size()) || !trainHeads[static_cast<size_t>(id - 1)]) {
        Log::Errorf("Train head {} has no head object on the train; the shown head stays", id);
        return false;
    }
    for (size_t i = 0; i < trainHeads.size(); ++i) {
        const bool shown = static_cast<int>(i) + 1 == id;
        if (trainHeads[i]) trainHeads[i]->gameObject()->SetActive(shown);
        if (i < trainTails.size() && trainTails[i]) trainTails[i]->gameObject()->SetActive(shown);
    }
    // The old head is reset before its pointer is replaced; showing the same head again skips the
    // reset.
    if (CurTrainHead && CurTrainHead != trainHeads[static_cast<size_t>(id - 1)]) CurTrainHead->ResetInfo();
    CurTrainHead = trainHeads[static_cast<size_t>(id - 1)];
    // The tail list may be shorter than the head list; such a head runs without a tail.
    curTrainTail = static_cast<size_t>(id - 1) < trainTails.size() ? trainTails[static_cast<size_t>(id - 1)] : nullptr;
    return true;
}

void Train::SetTrainHead() {
    TrainHeadProfile* profile = GameManager::Profile<TrainHeadProfile>();
    if (!profile) {
        Log::Error("Train: no train-head profile; the train has no head");
        return;
    }
    const int id = profile->usingTrainHeadId;
    if (!ShowHead(id)) return;
    // Sets the head and the theme only; wagons already on the train need ChangeTheme from the
    // caller.
    if (TrainHeadInfo* info = profile->GetTrainHeadInfo(id)) {
        CurTrainHead->SetInfo(id, info->skillInfo, IsMoving, canFire);
        if (info->data) curWagonTheme = info->data->WagonTheme;
    }
    if (upgradeEffect) upgradeEffect->Play(false);
}

void Train::SetTrainHead(int trainHeadId, bool forceUnlock) {
    TrainHeadProfile* profile = GameManager::Profile<TrainHeadProfile>();
    TrainHeadInfo* info = profile ? profile->FindTrainHeadInfo(trainHeadId) : nullptr;
    if (!info) {
        Log::Errorf("Train head not found id = {}", trainHeadId);
        return;
    }
    if (!info->IsUnlock() && !forceUnlock) {
        Log::Errorf("Train head is not unlock, id = {}", trainHeadId);
        return;
    }
    // The head in use in the profile is not written here, so a later SetTrainHead() without an id
    // goes back to the profile's choice.
    if (!ShowHead(trainHeadId)) return;
    CurTrainHead->SetInfo(trainHeadId, info->skillInfo, IsMoving, canFire);
    if (info->data) curWagonTheme = info->data->WagonTheme;
    for (Wagon* w : wagons)
        w->ChangeTheme(curWagonTheme);
    // The new head may bring a different tail, which has no place on the track until this call.
    PlaceTail();
}

void Train::SetPath(SplineTrack* track) {
    if (splineFollower) splineFollower->SetTrack(track);
    for (Wagon* w : wagons)
        w->SetPath(track);
    if (curTrainTail) curTrainTail->SetPath(track);
    for (size_t k = 0; k < walkBotSlots.size(); ++k) {
        // Seats line up from front to back: k = 0 gives -1 (ahead of the head), k = 1 gives 0, k =
        // 2 gives 1 behind.
        if (walkBotSlots[k]) walkBotSlots[k]->SetFollower(splineFollower, static_cast<float>(k) - 1.0f, walkSlotOffset);
    }
    for (size_t k = 0; k < flyBotSlots.size(); ++k) {
        if (flyBotSlots[k]) flyBotSlots[k]->SetFollower(splineFollower, static_cast<float>(k) - 1.0f, flySlotOffset);
    }
}

void Train::SetPathPercent(double percent) {
    if (splineFollower) splineFollower->SetPercent(percent);
}

void Train::SetOffset(Vector2 offset) {
    if (splineFollower) splineFollower->motionOffset = offset;
    for (Wagon* w : wagons)
        w->SetOffset(offset);
    if (curTrainTail) curTrainTail->SetOffset(offset);
    for (OnTrainBotSlot* s : walkBotSlots) {
        // A seat's own offset is added to the train's. SetPath sets the seats to their own offset
        // alone, so a train offset has to be applied after it.
        if (s) s->SetOffset(offset + walkSlotOffset);
    }
    for (OnTrainBotSlot* s : flyBotSlots) {
        if (s) s->SetOffset(offset + flySlotOffset);
    }
}

void Train::SetAttackSide(bool isLeft) {
    // Kept so that wagons spawned later attack on the same side.
    isAttackLeft = isLeft;
    for (Wagon* w : wagons)
        w->SetAttackSide(isLeft);
}

template <class F>
void Train::ForEachSeatedBot(F&& f) const {
    for (OnTrainBotSlot* s : flyBotSlots) {
        if (s && s->bot) f(*s->bot);
    }
    for (OnTrainBotSlot* s : walkBotSlots) {
        if (s && s->bot) f(*s->bot);
    }
}

void Train::Move() {
    // A repeated call neither replays the sound nor sets the parts moving again.
    if (IsMoving) return;
    PlaySound(moveSound);
    IsMoving = true;
    if (CurTrainHead) CurTrainHead->SetMoving(true);
    for (Wagon* w : wagons)
        w->SetMoving(true);
    if (curTrainTail) curTrainTail->SetMoving(true);
    ForEachSeatedBot([](Robot& r) { r.SetMoving(true); });
    Log::Info("Train Move");
}

void Train::Stop() {
    if (!IsMoving) return;
    IsMoving = false;
    if (CurTrainHead) CurTrainHead->SetMoving(false);
    for (Wagon* w : wagons)
        w->SetMoving(false);
    if (curTrainTail) curTrainTail->SetMoving(false);
    ForEachSeatedBot([](Robot& r) { r.SetMoving(false); });
    Log::Info("Train Stop");
}

void Train::SetFire(bool _canFire) {
    // There is no early return for an unchanged value, so calling this again also brings newly
    // seated robots into line.
    canFire = _canFire;
    if (CurTrainHead) CurTrainHead->SetFire(canFire);
    for (Wagon* w : wagons)
        w->SetFire(canFire);
    ForEachSeatedBot([this](Robot& r) { r.CanFire = canFire; });
}

void Train::SpawnWagon(int level) {
    auto* wagon = FastPoolExtension::Spawn<Wagon>(wagonPrefab, transform().position(), nullptr, WAGON_PRELOAD);
    if (!wagon) {
        Log::Error("Train: no wagon template to spawn a wagon from");
        return;
    }
    wagons.push_back(wagon);
    // The wagon is already in the list, so n counts it. With headOffset 3 and wagonDistance 2 the
    // second wagon gets distance 3 + 2 x 2 = 7 and index 1.
    const int n = static_cast<int>(wagons.size());
    wagon->SetInfo(splineFollower, headOffset + wagonDistance * static_cast<float>(n), n - 1, level, curWagonTheme,
                   IsMoving, canFire, isAttackLeft);
    // SetInfo is not given the sideways offset, so a new wagon takes over the head's current one.
    if (splineFollower) wagon->SetOffset(splineFollower->motionOffset);
}

void Train::RePositionTail() {
    if (!curTrainTail) return;
    const float target = TailDistance();
    // A tail within 0.1 of its place stays put, which avoids starting a glide for a rounding
    // difference.
    if (std::fabs(curTrainTail->GetFollowDistance() - target) > 0.1f) curTrainTail->Reposition(target);
}

void Train::ResetWagon() {
    if (const PlayerProfile* player = playerProfile()) {
        // Spawning appends to the list, so ClearWagons has to come first or the old wagons would
        // stand beside the new ones.
        for (int level : player->wagons)
            SpawnWagon(level);
    }
    RePositionTail();
}

void Train::ClearWagons() {
    for (Wagon* w : wagons)
        w->Despawn();
    // The despawned wagons may be reused by the pool, so no pointer to them may stay in the list.
    wagons.clear();
}

bool Train::CanMerge() const {
    if (isMerging) return false;
    const WagonData* table = wagonData();
    const int maxLevel = table ? table->GetMaxWagonLevel() : 0;
    // Only neighbours pair up: levels 2, 2, 3 can merge, 2, 3, 2 cannot. Writing i + 1 < size
    // keeps an empty list from wrapping round, as size - 1 would.
    for (size_t i = 0; i + 1 < wagons.size(); ++i) {
        if (wagons[i]->level == wagons[i + 1]->level && wagons[i]->level < maxLevel) return true;
    }
    return false;
}

bool Train::MergeWagons() {
    if (isMerging) return false;
    StartCoroutine(CoMergeWagon());
    // True means that a run was started, not that a pair exists; CanMerge answers that.
    return true;
}

std::vector<int> Train::WagonLevels() const {
    std::vector<int> levels;
    levels.reserve(wagons.size());
    for (const Wagon* w : wagons)
        levels.push_back(w->level);
    return levels;
}

Coroutine Train::CoMergeWagon() {
    isMerging = true;
    std::vector<Wagon*> removal;
    ServiceManager* services = ServiceManager::ExistingInstance();
    const int mergeMax = services && services->UpgradeManager
                             ? services->UpgradeManager->GetCurrentUpgradeBonus(UpgradeType::MergeWagon)
                             : UpgradeProfile::GetDefaultBonus(UpgradeType::MergeWagon);
    int mergeCount = 0;
    const WagonData* table = wagonData();
    const int maxLevel = table ? table->GetMaxWagonLevel() : 0;
    // Works in rounds, since merged wagons can pair again. Four wagons of level 1 with mergeMax 3
    // become two of level 2 in the first round and one of level 3 in the second, provided the
    // maximum level allows it.
    while (mergeCount < mergeMax) {
        removal.clear();
        size_t i = 0;
        while (i + 1 < wagons.size()) {
            Wagon* keeper = wagons[i];
            Wagon* mover = wagons[i + 1];
            if (keeper->level == mover->level && keeper->level < maxLevel) {
                ++mergeCount;
                // Raised before the coroutine starts, so that the wait below cannot pass while a
                // pair is still merging.
                ++pendingPairMerges_;
                StartCoroutine(MergeTwoWagons(mover, keeper));
                removal.push_back(mover);
                if (mergeCount >= mergeMax) break;
                // Skips both wagons so that none joins two pairs in a round: of 1, 1, 1 the first
                // two merge and the third waits.
                i += 2;
            } else {
                i += 1;
            }
        }
        if (removal.empty()) break;
        // Both conditions matter: the count covers the level-ups, the flags cover the gliding
        // wagons. `removal` is captured by reference and must not change until this wait ends.
        co_await WaitUntil{[this, &removal] {
            if (pendingPairMerges_ > 0) return false;
            for (const Wagon* w : removal) {
                if (w->isRepositioning) return false;
            }
            return true;
        }};
        // Movers leave only after all pairs are done, because the pair coroutines still use them
        // and erasing earlier would shift the indexes of the scan.
        for (Wagon* w : removal) {
            w->Despawn();
            std::erase(wagons, w);
        }
        // Closes the gaps before the next round, so that new neighbours stand one wagonDistance
        // apart when they merge.
        co_await CoRePositionWagons();
    }
    isMerging = false;
    if (PlayerProfile* player = playerProfile()) {
        // Saved once, from the wagons left after the last round, so the profile holds no halfway
        // state.
        player->SetWagons(WagonLevels());
        if (LeftPanel* left = SceneManager::FindObjectOfType<LeftPanel>(true))
            left->SetWagonInfo(static_cast<int>(player->wagons.size()), player->maxWagonCount);
    }
}

Coroutine Train::MergeTwoWagons(Wagon* mover, Wagon* keeper) {
    keeper->PlayLevelUpFx();
    rh::Transform* keeperTransform = &keeper->transform();
    Tween::To([keeperTransform] { return keeperTransform->localScale().x; },
              [keeperTransform](float s) { keeperTransform->SetLocalScale(Vector3::one() * s); }, MERGE_PULSE_SCALE,
              MERGE_PULSE_TIME)
        .SetLoops(2, LoopType::Yoyo)
        .SetLink(keeper->gameObject()->LifeToken());
    mover->Reposition(keeper->GetFollowDistance());
    co_await WaitUntil{[mover] { return !mover->isRepositioning; }};
    // The level rises only when the mover has arrived, so the change shows at the moment the two
    // meet.
    keeper->LevelUp();
    TrackingManager::TrackEvent("merge_wagon", "level", std::to_string(keeper->level));
    // The merge quest counts each merge made, not the merges a press may make.
    if (ServiceManager* services = ServiceManager::ExistingInstance(); services && services->QuestManager)
        services->QuestManager->AddOrSetQuestProgress(QuestType::MergeWagon, "1");
    PlaySound(mergeSound);
    // Comes last, since reaching 0 lets the main run despawn the mover and compare levels again.
    --pendingPairMerges_;
}

Coroutine Train::CoRePositionWagons() {
    std::vector<Wagon*> gliding;
    for (size_t i = 0; i < wagons.size(); ++i) {
        Wagon* w = wagons[i];
        // Renumbered even when the wagon does not move, so that index matches the place in the
        // list.
        w->index = static_cast<int>(i);
        // With headOffset 3 and wagonDistance 2, wagons left at 5 and 9 have targets 5 and 7, so
        // only the second glides.
        const float target = headOffset + wagonDistance * static_cast<float>(i + 1);
        if (std::fabs(w->GetFollowDistance() - target) > 0.1f) {
            w->Reposition(target);
            gliding.push_back(w);
        }
    }
    if (curTrainTail) {
        const float target = TailDistance();
        if (std::fabs(curTrainTail->GetFollowDistance() - target) > 0.1f) {
            curTrainTail->Reposition(target);
            gliding.push_back(curTrainTail);
        }
    }
    co_await WaitUntil{[&gliding] {
        for (const Wagon* w : gliding) {
            if (w->isRepositioning) return false;
        }
        return true;
    }};
}

OnTrainBotSlot* Train::GetAvailableBotSlot(MoveType moveType) const {
    // Any type other than Fly takes a walking seat. The seat is only found, not taken: until the
    // caller sets its bot, the next call returns the same one.
    const auto& seats = moveType == MoveType::Fly ? flyBotSlots : walkBotSlots;
    for (OnTrainBotSlot* s : seats) {
        if (s && s->IsEmpty()) return s;
    }
    Log::Warning("No bot slot available");
    return nullptr;
}

void Train::ClearBotSlot() {
    for (OnTrainBotSlot* s : walkBotSlots) {
        // Empties the seats without despawning the robots. Their own botSlot stays set, which
        // Robot::Despawn allows for by checking who holds the seat.
        if (s) s->bot = nullptr;
    }
    for (OnTrainBotSlot* s : flyBotSlots) {
        if (s) s->bot = nullptr;
    }
}

void Train::SetTrainVisibility(bool isVisible) {
    gameObject()->SetActive(isVisible);
    // Wagons are spawned without a parent, so hiding the train's own object does not hide them.
    for (Wagon* w : wagons)
        w->gameObject()->SetActive(isVisible);
    if (curTrainTail) curTrainTail->gameObject()->SetActive(isVisible);
    if (botBattleController) botBattleController->SetBotVisibility(isVisible);
}

void Train::ActiveFatality() {
    StartCoroutine(CoShakeCamera());
    if (fatality) fatality->Activate();
}

Coroutine Train::CoShakeCamera() {
    co_await WaitForSeconds{SHAKE_DELAY};
    if (CameraController* camera = CameraController::ExistingInstance()) camera->ShakeCamera(2.0f, 2.5f);
}

void Train::PlayUpgradeEffect(bool isAllWagon) {
    if (upgradeEffect) upgradeEffect->Play(false);
    if (!isAllWagon) return;
    for (Wagon* w : wagons)
        w->PlayLevelUpFx();
    if (curTrainTail) curTrainTail->PlayLevelUpFx();
}

void Train::OnAttackBonusUpdate(AttackBonusUpdateEvent&) {
    PlayUpgradeEffect(false);
}

void Train::OnGoldBonusUpdate(GoldBonusUpdateEvent&) {
    PlayUpgradeEffect(false);
}

void Train::OnLevelWagonBuy(OnLevelWagonBuyChange& e) {
    for (Wagon* w : wagons) {
        // Wagons already at the bought level or above are left alone: for level 4, a wagon of
        // level 3 is raised and one of level 5 is not.
        if (w->level < e.levelWagonBuy) w->LevelUp();
    }
}

void Train::OnNewLevelUpBonusItem(GetNewLevelUpBonusItem&) {
    // Each new item restarts the delay, so several in quick succession end in a single burst of
    // effects.
    levelUpEffectCall_.Kill();
    levelUpEffectCall_ = Tween::DelayedCall(
                             LEVEL_UP_EFFECT_DELAY, [this] { PlayUpgradeEffect(true); }, true)
                             .SetLink(gameObject()->LifeToken());
}

void Train::OnUseTrainHead(UseTrainHeadEvent&) {
    SetTrainHead();
    // SetTrainHead has just updated curWagonTheme, so the wagons are changed after it.
    for (Wagon* w : wagons)
        w->ChangeTheme(curWagonTheme);
}

}  // namespace rh
