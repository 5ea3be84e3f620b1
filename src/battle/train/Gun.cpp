/*
 * Drives a gun from wagon data: SetInfo derives the interval, templates and damage, and each
 * permitted update then searches, fires when due and turns. DealDamage launches a projectile
 * carrying the damage computed beforehand, so any change of bonuses has to go through
 * CalculateRealDamage to reach later shots. Subclasses can replace the update and still use the
 * targeting.
 */
#include "battle/train/Gun.h"

#include "battle/Agent.h"
#include "battle/AgentDamageable.h"
#include "battle/BattleEvents.h"
#include "battle/BoosterEvents.h"
#include "battle/Projectile3D.h"
#include "battle/train/ArmEvents.h"
#include "battle/train/Wagon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "framework/events/EventManager.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/Vfx.h"
#include "framework/utils/GameExtension.h"
#include "progression/BonusStatCalculator.h"
#include "progression/UpgradeEvents.h"
#include "station/ZombieLabEvents.h"

namespace rh {

using namespace train_combat;

void Gun::SetInfo(Wagon* _wagon, int _level, const RawWagon& data, bool _isMoving, bool canFire, bool _isAttackLeft) {
    wagon = _wagon;
    level = _level;
    isAttackLeft = _isAttackLeft;
    SetMoving(_isMoving);
    info = data;
    // AttackSpeed counts shots per second: 2 gives an interval of 0.5 seconds. It must not be
    // zero.
    shootInterval = 1.0f / info.AttackSpeed;
    material = info.GunMaterial;
    projectilePrefab = Resources::Load(info.ProjectilePrefab);
    muzzlePrefab = info.MuzzlePrefab.empty() ? nullptr : Resources::Load(info.MuzzlePrefab);
    // Needs info to be set already, as the base damage is read from it.
    CalculateRealDamage();
    CanFire = canFire;
}

void Gun::ResetInfo() {
    isMoving = false;
    transform().SetParent(nullptr, true);
    target_.Reset();
}

void Gun::SetAttackPoint(rh::Transform* gunPoint, bool _isAttackLeft) {
    isAttackLeft = _isAttackLeft;
    if (!gunPoint) return;
    transform().SetLocalPosition(gunPoint->localPosition());
    transform().SetLocalRotation(gunPoint->localRotation());
}

// The wagon gives a steady left and right. The gun's own forward turns with its aim, so judging
// sides by it would shift the covered side as the gun rotates; it serves only when there is no
// wagon.
rh::Transform& Gun::SideReference() {
    return wagon ? wagon->transform() : transform();
}

// Starts from the base damage each time, not from the previous result, so repeated calls do not
// pile bonuses up.
void Gun::CalculateRealDamage() {
    realDamage = BonusStatCalculator::Current().CalculateDamage(BigInteger(info.Damage));
}

// Only colliders on the gun's own side pass the filter: a zombie on the right gives IsLeft false,
// which matches only a gun with isAttackLeft false.
void Gun::FindTarget() {
    const rh::Transform& side = SideReference();
    const Vector3 position = side.position();
    const Vector3 forward = side.forward();
    FindTargetWithin(info.AttackRange, [&](const Collider& col) {
        return GameExtension::IsLeft(position, forward, col.transform().position()) == isAttackLeft;
    });
}

void Gun::RotateToTarget(float dt) {
    IDamageable* t = target();
    if (!t) return;
    TurnTowards(transform(), GroundDirection(transform().position(), t->Transform().position()), rotateSpeed * dt);
}

void Gun::OnTickableUpdated(float dt) {
    if (!CanFire) return;
    FindTarget();
    shootTimer += dt;
    // The timer keeps growing while there is no target, so a gun that has waited longer than its
    // interval fires on the first update that finds one. The shot does not wait for the barrel to
    // finish turning.
    if (shootTimer > shootInterval && target()) {
        shootTimer = 0.0f;
        DealDamage();
    }
    RotateToTarget(dt);
}

void Gun::DealDamage() {
    IDamageable* t = target();
    // The target is checked again because this method can also be called from outside the update.
    if (!t) return;
    auto* shot =
        FastPoolExtension::Spawn<Projectile3D>(projectilePrefab, transform().position(), nullptr, POOL_PRELOAD);
    if (shot) {
        shot->transform().SetLocalScale(Vector3::one() * info.GunScale);
        shot->SetInfo(ProjectileInfo(ShotMoveType(info.ProjectileMove), this, AttackPoint(), t, realDamage));
        // Area damage follows from the damage type alone, so such a shot can also bounce or pierce
        // through the switch below.
        if (info.DamageType == DamageType::Aoe) shot->SetExplosion(info.AoeRange, realDamage);
        // Abilities are matched as whole values: a combination of flags adds nothing.
        switch (static_cast<int>(info.SpecialAbility)) {
            case static_cast<int>(ProjectileAbilityType::Bouncing):
                shot->SetBounce(6, realDamage);
                break;
            case static_cast<int>(ProjectileAbilityType::Piercing):
                shot->SetPierce();
                break;
            case static_cast<int>(ProjectileAbilityType::Exploding):
                shot->SetExplosion(info.AoeRange, realDamage);
                break;
            default:
                break;
        }
    }
    // Runs even when no projectile could be spawned, so the muzzle effect and the listeners do not
    // depend on it.
    SpawnMuzzle(muzzlePrefab, shootPoint);
    onDealDamage(t, realDamage);
}

// Shots already in flight keep the damage they were given; only later ones use the new value.
void Gun::OnBoosterStatusChange(BoosterStatusChange&) {
    CalculateRealDamage();
}

}  // namespace rh
