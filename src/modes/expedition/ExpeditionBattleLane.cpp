/*
 * Runs one lane of an Expedition battle: its train, the decoy and chase point beside it, and a
 * countdown that stands for the head's fuel. The constructor places the objects and subscribes to
 * the countdown; SetTrainHeadInfo then shows the train and launches the fuel. While it runs, ticks
 * are raised as events carrying the head's id, and its end hides the train and raises a finish
 * event. isUsing marks the time between those two points, and FuelLeft and ReduceFuel depend on
 * it.
 */
#include "modes/expedition/ExpeditionBattleLane.h"

#include <algorithm>

#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "framework/events/EventManager.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/process/ProcessManager.h"
#include "modes/expedition/ExpeditionRules.h"
#include "progression/TrainHeadInfo.h"

namespace rh {

ExpeditionBattleLane::ExpeditionBattleLane(Train* laneTrain, bool left, int index, const Prefab* decoyPrefab,
                                           Vector2 decoyOffset, float followOffset)
    : isLeft(left), laneIndex(index), train(laneTrain), zombieDecoyPrefab(decoyPrefab) {
    const Vector3 at = DecoyTarget(decoyOffset);
    GameObject* decoy = decoyPrefab ? FastPoolExtension::Spawn(decoyPrefab, at, nullptr, DECOY_PRELOAD) : nullptr;
    if (decoy) {
        if (Transform* head = TrainTransform()) decoy->transform().SetForward(head->forward());
        decoyTrans = decoy;
    } else {
        Log::Error("ExpeditionBattleLane: no decoy template; the lane's zombies chase a point beside the train");
    }
    // Without a decoy the chase point is still created, set back from the target along the world's
    // forward axis instead of the decoy's.
    const Vector3 decoyForward = decoy ? decoy->transform().forward() : Vector3::forward();
    GameObject* point = GameObject::Create(std::string(CHASE_POINT_NAME) + (left ? "left" : "right"));
    point->transform().SetPosition((decoy ? decoy->transform().position() : at) - decoyForward * followOffset);
    chasingPoint = point;

    // Both callbacks capture this, so they must be removed under the same key before the lane is
    // gone.
    fuelCountDown.TimeUpdateCallback.Add(this, [this](int seconds) { OnFuelTime(seconds); });
    fuelCountDown.TerminateCallback.Add(this, [this] { OnFuelEnd(); });
}

ExpeditionBattleLane::~ExpeditionBattleLane() {
    // Listeners go first, so nothing that Clear's Cancel might raise can reach a lane being
    // destroyed.
    fuelCountDown.TimeUpdateCallback.RemoveAll(this);
    fuelCountDown.TerminateCallback.RemoveAll(this);
    Clear();
}

Transform* ExpeditionBattleLane::TrainTransform() const {
    if (!train) return nullptr;
    // The follower's transform is preferred over the train's own, and the decoy is placed and
    // turned by it.
    if (SplineFollower* follower = train->Follower()) return &follower->transform();
    return &train->transform();
}

Vector3 ExpeditionBattleLane::DecoyTarget(Vector2 decoyOffset) const {
    const Transform* head = TrainTransform();
    if (!head) return {};
    // Side() scales only the sideways part; the forward part is the same for either lane.
    return head->position() + head->right() * (decoyOffset.x * Side()) + head->forward() * decoyOffset.y;
}

Transform* ExpeditionBattleLane::ChasePoint() const {
    GameObject* point = chasingPoint.Get();
    return point ? &point->transform() : nullptr;
}

void ExpeditionBattleLane::SetTrainHeadInfo(TrainHeadInfo* info, int fuelPercent, ProcessManager* processes) {
    isUsing = true;
    if (train) train->SetTrainVisibility(true);
    trainHeadInfo = info;
    if (!info) {
        Log::Error("ExpeditionBattleLane: a lane was given no head; it runs dry at once");
    } else if (train) {
        train->SetTrainHead(info->id, false);
    }
    // A missing head or missing head data counts as 0 fuel.
    const int fuel = info && info->data ? info->data->Fuel : 0;
    // Cancel ends an earlier run before new times are set, and Pause(false) lifts a pause that the
    // previous use of the lane may have left.
    fuelCountDown.Cancel();
    fuelCountDown.SetInfo(expedition_rules::FuelSeconds(fuelPercent, fuel), 0);
    fuelCountDown.Pause(false);
    if (processes) {
        processes->LaunchProcess(&fuelCountDown);
    } else {
        Log::Error("ExpeditionBattleLane: no process manager; the fuel does not run down");
    }
}

void ExpeditionBattleLane::Pause() {
    if (train) train->SetFire(false);
    fuelCountDown.Pause(true);
}

void ExpeditionBattleLane::Resume() {
    if (train) train->SetFire(true);
    fuelCountDown.Pause(false);
}

int ExpeditionBattleLane::FuelLeft() const {
    return isUsing ? fuelCountDown.Current() : 0;
}

void ExpeditionBattleLane::ReduceFuel(int seconds, ProcessManager* processes) {
    if (!isUsing || !processes) return;
    // The floor keeps a large cut from going negative: with 40 seconds left, a cut of 55 gives 0
    // and a cut of 10 gives 30.
    const int left = std::max(0, fuelCountDown.Current() - seconds);
    // The pause state is read before the restart and put back after the launch, so cutting fuel in
    // a paused battle does not set the countdown running.
    const bool paused = fuelCountDown.IsPaused();
    fuelCountDown.Cancel();
    fuelCountDown.SetInfo(left, 0);
    processes->LaunchProcess(&fuelCountDown);
    fuelCountDown.Pause(paused);
}

void ExpeditionBattleLane::Clear() {
    if (GameObject* point = chasingPoint.Get()) Destroy(point);
    chasingPoint = nullptr;
    // The decoy was spawned from the pool and goes back to it, while the chase point was created
    // directly and is destroyed. Both references are then emptied, so a second Clear, such as the
    // destructor's, finds nothing to release.
    if (GameObject* decoy = decoyTrans.Get()) FastPoolExtension::DeSpawn(zombieDecoyPrefab, decoy);
    decoyTrans = nullptr;
    fuelCountDown.Cancel();
}

void ExpeditionBattleLane::OnFuelTime(int seconds) {
    // A countdown that ran out ticks once more below its end.
    if (seconds < 0 || !trainHeadInfo) return;
    countDownUpdateEvent.trainHeadId = trainHeadInfo->id;
    countDownUpdateEvent.currentTime = seconds;
    EventManager::Instance().Raise(countDownUpdateEvent);
}

void ExpeditionBattleLane::OnFuelEnd() {
    // Cleared before the event is raised, so a listener that asks for FuelLeft already gets 0.
    isUsing = false;
    if (train) train->SetTrainVisibility(false);
    countDownFinishEvent.trainHeadId = trainHeadInfo ? trainHeadInfo->id : 0;
    countDownFinishEvent.laneIndex = laneIndex;
    SplineFollower* follower = train ? train->Follower() : nullptr;
    // Records how far along its track the train was when the fuel ended; without a follower it is
    // 0.
    countDownFinishEvent.movePercent = follower ? follower->percent() : 0.0;
    EventManager::Instance().Raise(countDownFinishEvent);
}

}  // namespace rh
