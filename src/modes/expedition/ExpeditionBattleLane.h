#pragma once
// One lane of an Expedition run: a train with the head that runs on it, the decoy that runs beside the train
// on the lane's side, the point the lane's zombies chase (a little behind the decoy), and the head's fuel
// countdown. A left lane keeps its decoy to the train's left, a right lane to its right.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/process/CountDownProcess.h"
#include "modes/expedition/ExpeditionEvents.h"

namespace rh {

class GameObject;
class Prefab;
class ProcessManager;
class Train;
class TrainHeadInfo;
class Transform;

class ExpeditionBattleLane {
public:
    static constexpr int DECOY_PRELOAD = 2;
    static constexpr const char* CHASE_POINT_NAME = "ExpeditionZombieFollowPoint_";

    bool isLeft = true;
    bool isUsing = false;
    int laneIndex = 0;
    Train* train = nullptr;
    TrainHeadInfo* trainHeadInfo = nullptr;
    Ref<GameObject> chasingPoint;
    Ref<GameObject> decoyTrans;
    CountDownProcessPause fuelCountDown;
    ExpeditionFuelCountDownUpdateEvent countDownUpdateEvent;
    ExpeditionFuelCountDownFinishEvent countDownFinishEvent;
    const Prefab* zombieDecoyPrefab = nullptr;

    // Spawns the decoy `decoyOffset` beside and ahead of the train (x sideways on the lane's side, y forward)
    // and the chase point `followOffset` behind it, and wires the fuel countdown to the lane's events.
    ExpeditionBattleLane(Train* laneTrain, bool left, int index, const Prefab* decoyPrefab, Vector2 decoyOffset,
                         float followOffset);
    ~ExpeditionBattleLane();
    ExpeditionBattleLane(const ExpeditionBattleLane&) = delete;
    ExpeditionBattleLane& operator=(const ExpeditionBattleLane&) = delete;

    // -1 for a left lane, +1 for a right one.
    float Side() const { return isLeft ? -1.0f : 1.0f; }
    // The train's head transform (where the train is on the track), or null.
    Transform* TrainTransform() const;
    // Where the decoy runs: beside and ahead of the train.
    Vector3 DecoyTarget(Vector2 decoyOffset) const;
    Transform* ChasePoint() const;

    // The lane takes a head: its train shows again with that head, and the fuel runs down from fuelPercent of
    // the head's fuel in the given process manager.
    void SetTrainHeadInfo(TrainHeadInfo* info, int fuelPercent, ProcessManager* processes);
    // Fire and fuel hold, or go on.
    void Pause();
    void Resume();
    // Seconds of fuel left (0 when none runs).
    int FuelLeft() const;
    // Takes seconds off the fuel left (the countdown starts again from what remains).
    void ReduceFuel(int seconds, ProcessManager* processes);
    // The chase point goes, the decoy returns to its pool and the countdown stops.
    void Clear();

private:
    void OnFuelTime(int seconds);
    void OnFuelEnd();
};

}  // namespace rh
