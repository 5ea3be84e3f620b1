#pragma once
// The actions and conditions of the zombie and boss state graphs. Each is shared by every runner of its graph
// and keeps nothing of its own: it reaches the soldier, its body, the boss and the walker through the
// runner's cached component lookup.
//
// The graph of a normal zombie: a walk state that runs StartMoveAction (to the destination the spawner chose
// beside the barrier), a transition on DetectBarrierCondition into an attack state that runs
// StartAttackAction. A boss's graph uses BossStartMoveAction and BossDetectBarrierCondition the same way.
#include "framework/fsm/FsmAction.h"
#include "framework/fsm/FsmCondition.h"

namespace rh {

class Soldier;

// Walks to the soldier's destination.
class StartMoveAction : public FsmAction {
public:
    StartMoveAction() : FsmAction("StartMoveAction") {}
    void Execute(FsmBehaviour& fsmBehaviour, float dt) override;
};

// Walks towards the chased target, turning at 90 degrees per second.
class ChaseStartAction : public FsmAction {
public:
    static constexpr float CHASE_ROTATION_SPEED = 90.0f;
    ChaseStartAction() : FsmAction("ChaseStartAction") {}
    void Execute(FsmBehaviour& fsmBehaviour, float dt) override;
};

// Follows the chased target where it is now.
class ChaseUpdateAction : public FsmAction {
public:
    ChaseUpdateAction() : FsmAction("ChaseUpdateAction") {}
    void Execute(FsmBehaviour& fsmBehaviour, float dt) override;
};

class StartAttackAction : public FsmAction {
public:
    StartAttackAction() : FsmAction("StartAttackAction") {}
    void Execute(FsmBehaviour& fsmBehaviour, float dt) override;
};

// Aims at the train (in the Raid: at the boss's own destination), finds the barrier on the way with a ray of
// up to 100 units and walks to it; without a barrier it logs "Boss Start Move Action: cannot find barrier"
// and walks to the aimed point. The destination becomes the boss's.
class BossStartMoveAction : public FsmAction {
public:
    static constexpr float BARRIER_SEARCH_DISTANCE = 100.0f;
    BossStartMoveAction() : FsmAction("BossStartMoveAction") {}
    void Execute(FsmBehaviour& fsmBehaviour, float dt) override;
};

// A ray from the soldier along its forward axis, as long as its attack range, against the barrier: on a hit
// the soldier stops and the condition holds.
class DetectBarrierCondition : public FsmCondition {
public:
    DetectBarrierCondition() : FsmCondition("DetectBarrierCondition") {}
    bool Verify(FsmBehaviour& fsmBehaviour) override;
};

// Holds, with the same stop, once the boss is within its attack range of its destination.
class BossDetectBarrierCondition : public FsmCondition {
public:
    BossDetectBarrierCondition() : FsmCondition("BossDetectBarrierCondition") {}
    bool Verify(FsmBehaviour& fsmBehaviour) override;
};

// The stop of both conditions: no more walking, the walker's destination where the soldier stands.
void StopSoldierAtBarrier(FsmBehaviour& fsmBehaviour);

}  // namespace rh
