#pragma once
// The player's train in a battle scene: one head (with its skill), a row of gun wagons, one tail car and two
// rows of seats for battle bots, all kept in line along the map's track. Along the track, behind the head's
// follower, wagon i sits at headOffset + wagonDistance x (i + 1) and the tail one wagonDistance behind the
// last wagon; seat k of each row sits k - 1 units behind the follower (seat 0 one unit ahead).
//
// The battle controller puts it on a track, starts and stops it (its speed then rises or falls by
// accelerateSpeed per second), lets it fire, chooses the side its guns face, adds and merges wagons and swaps
// the head. A merge run merges equal neighbours below the wagon table's top level, at most as many pairs as
// the merge bonus allows, pass after pass, and saves the new row of levels.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/world/SplineFollower.h"
#include "shell/MoveType.h"
#include "shell/WagonThemeType.h"

namespace rh {

class AttackBonusUpdateEvent;
class BotBattleController;
class GameConfig;
class GetNewLevelUpBonusItem;
class GoldBonusUpdateEvent;
class OnLevelWagonBuyChange;
class OnTrainBotSlot;
class ParticleEffect;
class PlayerProfile;
class Prefab;
class TrainFatality;
class TrainHead;
class UseTrainHeadEvent;
class Wagon;
class WagonData;
enum class QuestType;

// What the train asks of features that live elsewhere (upgrades, quests, the left panel, the camera). Each
// hook may be empty; an empty merge bonus counts as one merge per run.
class Train : public Component {
public:
    static constexpr int WAGON_PRELOAD = 5;
    static constexpr float MERGE_PULSE_SCALE = 1.2f;
    static constexpr float MERGE_PULSE_TIME = 0.08f;
    static constexpr float LEVEL_UP_EFFECT_DELAY = 0.3f;  // real seconds
    static constexpr float SHAKE_DELAY = 0.5f;

    // Authored.
    SplineFollower* splineFollower = nullptr;
    float accelerateSpeed = 4.0f;
    float headOffset = 3.0f;
    float wagonDistance = 2.5f;
    const Prefab* wagonPrefab = nullptr;
    std::vector<OnTrainBotSlot*> walkBotSlots;
    std::vector<OnTrainBotSlot*> flyBotSlots;
    Vector2 walkSlotOffset{};
    Vector2 flySlotOffset{};
    ParticleEffect* upgradeEffect = nullptr;
    std::string moveSound = "train_move";
    std::string mergeSound = "wagon_merge";
    std::vector<TrainHead*> trainHeads;  // index = head id - 1
    std::vector<Wagon*> trainTails;      // index = head id - 1; entries may be empty
    TrainFatality* fatality = nullptr;
    rh::Transform* boosterPoint = nullptr;
    // The battle controller's bot controller, told when the train is shown or hidden.
    BotBattleController* botBattleController = nullptr;

    // Run time.
    TrainHead* CurTrainHead = nullptr;
    Wagon* curTrainTail = nullptr;
    std::vector<Wagon*> wagons;
    bool IsMoving = false;
    bool canFire = false;
    WagonThemeType curWagonTheme = WagonThemeType::Normal;
    bool isAttackLeft = false;
    bool isMerging = false;

    GameConfig* gameConfig() const;
    PlayerProfile* playerProfile() const;
    const WagonData* wagonData() const;
    SplineFollower* Follower() const { return splineFollower; }

    void Init(bool isLeftAttack);
    // Shows the head in use.
    void SetTrainHead();
    // Shows that head (also a locked one with `forceUnlock`) and re-themes the wagons.
    void SetTrainHead(int trainHeadId, bool forceUnlock);
    void SetPath(SplineTrack* track);
    void SetPathPercent(double percent);
    void SetOffset(Vector2 offset);
    void SetAttackSide(bool isLeft);
    void Move();
    void Stop();
    void SetFire(bool _canFire);
    void SpawnWagon(int level);
    void RePositionTail();
    // Spawns the saved wagons after those there are.
    void ResetWagon();
    void ClearWagons();
    bool CanMerge() const;
    bool MergeWagons();
    OnTrainBotSlot* GetAvailableBotSlot(MoveType moveType) const;
    void ClearBotSlot();
    void SetTrainVisibility(bool isVisible);
    void ActiveFatality();
    void PlayUpgradeEffect(bool isAllWagon);

    // The current speed along the track.
    float Speed() const { return splineFollower ? splineFollower->followSpeed : 0.0f; }
    // The wagon levels, front to back.
    std::vector<int> WagonLevels() const;
    float TailDistance() const { return headOffset + wagonDistance * static_cast<float>(wagons.size() + 1); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    Coroutine CoMergeWagon();
    Coroutine MergeTwoWagons(Wagon* mover, Wagon* keeper);
    Coroutine CoRePositionWagons();
    Coroutine CoShakeCamera();
    bool ShowHead(int id);
    void PlaceTail();
    template <class F>
    void ForEachSeatedBot(F&& f) const;

    void OnAttackBonusUpdate(AttackBonusUpdateEvent& e);
    void OnGoldBonusUpdate(GoldBonusUpdateEvent& e);
    void OnLevelWagonBuy(OnLevelWagonBuyChange& e);
    void OnNewLevelUpBonusItem(GetNewLevelUpBonusItem& e);
    void OnUseTrainHead(UseTrainHeadEvent& e);

    int pendingPairMerges_ = 0;
    TweenHandle levelUpEffectCall_;
};

}  // namespace rh
