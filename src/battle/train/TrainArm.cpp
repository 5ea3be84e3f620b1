/*
 * Gives Gun and Robot their shared event handling, attack point and muzzle flash, reaching the
 * concrete arm through Self(). Enabling and disabling run the base class first, then pass the arm
 * and its `listening` flag to ArmEvents::Follow. Bonus events lead to the arm's own
 * CalculateRealDamage, while a stopped battle or a death can clear the target_ that
 * FindTargetWithin set.
 */
#include "battle/train/TrainArm.h"

#include "battle/Agent.h"
#include "battle/AgentDamageable.h"
#include "battle/BattleEvents.h"
#include "battle/BoosterEvents.h"
#include "battle/train/ArmEvents.h"
#include "battle/train/Gun.h"
#include "battle/train/Robot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "framework/events/EventManager.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/Vfx.h"
#include "progression/BonusStatsType.h"
#include "progression/UpgradeEvents.h"
#include "station/ZombieLabEvents.h"

namespace rh {

template <class Arm>
void TrainArm<Arm>::OnTickableEnabled() {
    SelfDespawnTickableBehaviour::OnTickableEnabled();
    ArmEvents::Follow(Self(), listening, true);
}

template <class Arm>
void TrainArm<Arm>::OnTickableDisabled() {
    SelfDespawnTickableBehaviour::OnTickableDisabled();
    ArmEvents::Follow(Self(), listening, false);
}

template <class Arm>
Vector3 TrainArm<Arm>::AttackPoint() {
    const rh::Transform* point = Self().shootPoint;
    return point ? point->position() : transform().position();
}

template <class Arm>
void TrainArm<Arm>::SpawnMuzzle(const Prefab* prefab, rh::Transform* muzzle) {
    if (!prefab || !muzzle) return;
    if (Vfx* fx = FastPoolExtension::Spawn<Vfx>(prefab, muzzle->position(), muzzle, POOL_PRELOAD)) {
        // Spawn gets only a position, so the local pose is zeroed to give the flash the muzzle's
        // rotation too.
        fx->transform().SetLocalPosition(Vector3::zero());
        fx->transform().SetLocalRotation(Quaternion::identity());
    }
}

template <class Arm>
void TrainArm<Arm>::OnAttackBonusUpdate(AttackBonusUpdateEvent&) {
    Self().CalculateRealDamage();
}

template <class Arm>
void TrainArm<Arm>::OnSkillNodeChanged(OnSkillNodeChange& e) {
    if (e.bonusStatsType == BonusStatsType::Attack) Self().CalculateRealDamage();
}

template <class Arm>
void TrainArm<Arm>::OnStopBattle(StopBattleEvent&) {
    target_.Reset();
}

template <class Arm>
void TrainArm<Arm>::OnAgentDead(AgentDeadEvent& e) {
    if (ArmEvents::WasTarget(target(), e)) target_.Reset();
}

// The member bodies are in this file, so another arm type needs its own line here or it will not
// link.
template class TrainArm<Gun>;
template class TrainArm<Robot>;

}  // namespace rh
