/*
 * Carries out the walk, chase, attack and stop steps of the soldier and boss graphs. A start
 * action sends the walker off through WalkTo, and a barrier condition is then asked whether the
 * goal is in reach; when it is, the condition itself stops the body before it returns true. A
 * soldier finds the barrier with a ray on each check, while a boss casts one ray at the start and
 * afterwards only measures the distance to the point it stored. A missing component makes a step
 * do nothing or a condition fail.
 */
#include "battle/SoldierFsmSteps.h"

#include "battle/BattleContext.h"
#include "battle/BossZombie.h"
#include "battle/SoldierAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/world/PathWalker.h"
#include "engine/world/Physics.h"
#include "framework/fsm/FsmBehaviour.h"

namespace rh {

namespace {

// Sets the walker going directly as well as through SoldierAction, so a runner without a
// SoldierAction still walks, only without the animation flag.
void WalkTo(FsmBehaviour& fsm, Vector3 destination) {
    if (PathWalker* walker = fsm.GetComponent<PathWalker>()) {
        walker->SetDestination(destination);
        walker->SearchPath();
        walker->canMove = true;
    }
    if (SoldierAction* action = fsm.GetComponent<SoldierAction>()) action->SetMove(true);
}

}  // namespace

void StartMoveAction::Execute(FsmBehaviour& fsm, float /*dt*/) {
    Soldier* soldier = fsm.GetComponent<Soldier>();
    if (soldier == nullptr) return;
    WalkTo(fsm, soldier->destination);
}

void ChaseStartAction::Execute(FsmBehaviour& fsm, float /*dt*/) {
    Soldier* soldier = fsm.GetComponent<Soldier>();
    if (soldier == nullptr || soldier->chasingTarget == nullptr) return;
    WalkTo(fsm, soldier->chasingTarget->position());
    // Applied to the walker itself and not restored by the actions here, so the turning speed
    // outlasts the chase.
    if (PathWalker* walker = fsm.GetComponent<PathWalker>()) walker->rotationSpeed = CHASE_ROTATION_SPEED;
}

void ChaseUpdateAction::Execute(FsmBehaviour& fsm, float /*dt*/) {
    Soldier* soldier = fsm.GetComponent<Soldier>();
    if (soldier == nullptr || soldier->chasingTarget == nullptr) return;
    // Only the destination is renewed; unlike WalkTo, this asks for no path search and leaves the
    // walking switch alone.
    if (PathWalker* walker = fsm.GetComponent<PathWalker>()) walker->SetDestination(soldier->chasingTarget->position());
}

void StartAttackAction::Execute(FsmBehaviour& fsm, float /*dt*/) {
    if (SoldierAction* action = fsm.GetComponent<SoldierAction>()) action->SetAttack(true);
}

void StopSoldierAtBarrier(FsmBehaviour& fsm) {
    if (PathWalker* walker = fsm.GetComponent<PathWalker>()) {
        walker->canMove = false;
        // Aiming the walker at its own position leaves no old goal to resume if canMove is
        // switched on again.
        walker->SetDestination(walker->transform().position());
    }
    if (SoldierAction* action = fsm.GetComponent<SoldierAction>()) action->SetMove(false);
}

bool DetectBarrierCondition::Verify(FsmBehaviour& fsm) {
    Soldier* soldier = fsm.GetComponent<Soldier>();
    if (soldier == nullptr) return false;
    // The soldier's object is the runner's: its pose is reached without reading the soldier's first line.
    const rh::Transform& t = fsm.Owner()->transform();
    // The ray follows the facing, so a soldier beside the barrier but turned away from it does not
    // detect it.
    if (!Physics::Raycast(t.position(), t.forward(), soldier->info.AttackRange, Soldier::BARRIER_LAYER_MASK))
        return false;
    // Verifying has an effect: a true result has already stopped the soldier, so this is no mere
    // query to call from elsewhere.
    StopSoldierAtBarrier(fsm);
    return true;
}

void BossStartMoveAction::Execute(FsmBehaviour& fsm, float /*dt*/) {
    BossZombie* boss = fsm.GetComponent<BossZombie>();
    if (boss == nullptr) return;
    PathWalker* walker = fsm.GetComponent<PathWalker>();
    const Vector3 bossPosition = boss->transform().position();
    IBattleContext* context = BattleContext::Current();
    // Without a battle around it (a tool or a test) the boss aims at its own destination, as in the Raid.
    const bool aimAtTrain = context != nullptr && context->CurrentGameMode() != GameMode::Raid;
    const Vector3 aimed = aimAtTrain ? context->TrainPosition() : boss->destination;
    Vector3 direction = aimed - bossPosition;
    // Flattened so that the ray runs level, whatever the height of the aimed point.
    direction.y = 0.0f;
    direction = direction.Normalized();

    Vector3 destination = aimed;
    RaycastHit hit;
    const Vector3 from = walker ? walker->transform().position() : bossPosition;
    // The direction is zero when the boss already stands on the aimed point; the ray is then
    // skipped and the aimed point stays the destination.
    if (direction.SqrMagnitude() > 0.0f &&
        Physics::Raycast(from, direction, hit, BARRIER_SEARCH_DISTANCE, Soldier::BARRIER_LAYER_MASK)) {
        // The hit gives x and z, the boss keeps its own height: a hit at (4, 2, 9) with the boss
        // at height 0 gives (4, 0, 9).
        destination = Vector3(hit.point.x, bossPosition.y, hit.point.z);
    } else {
        Log::Error("Boss Start Move Action: cannot find barrier");
    }
    WalkTo(fsm, destination);
    // BossDetectBarrierCondition measures to this field; left unset, it would compare with the old
    // destination instead of the barrier point.
    boss->destination = destination;
}

bool BossDetectBarrierCondition::Verify(FsmBehaviour& fsm) {
    BossZombie* boss = fsm.GetComponent<BossZombie>();
    if (boss == nullptr) return false;
    // The full distance, height included: with a range of 3 and a destination 20 units away on
    // level ground, the boss stops after about 17.
    if (Vector3::Distance(boss->transform().position(), boss->destination) > boss->info.AttackRange) return false;
    StopSoldierAtBarrier(fsm);
    return true;
}

}  // namespace rh
