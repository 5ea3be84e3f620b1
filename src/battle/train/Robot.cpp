/*
 * Drives a robot from its seat: each tick it drifts to the follow point, turns, looks for a target
 * and, once the timer allows, triggers the attack animation. The shot itself is made later by
 * DealDamage, so aiming and firing happen at different moments. LaserRobot replaces that tick and
 * hurts its target directly, while MultiShootRobot changes only the shot. Interval and damage are
 * cached values that must be computed again when `info` or the attack bonus changes.
 */
#include "battle/train/Robot.h"

#include "battle/Agent.h"
#include "battle/AgentDamageable.h"
#include "battle/BattleEvents.h"
#include "battle/BoosterEvents.h"
#include "battle/Projectile3D.h"
#include "battle/train/ArmEvents.h"
#include "battle/train/LaserBeam.h"
#include "battle/train/OnTrainBotSlot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/Animator.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "framework/events/EventManager.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/Vfx.h"
#include "progression/BonusStatCalculator.h"
#include "progression/UpgradeEvents.h"
#include "station/ZombieLabEvents.h"

namespace rh {

using namespace train_combat;

void Robot::SetInfo(const PetBattleInfo& data, OnTrainBotSlot* _botSlot, bool _isMoving, bool canFire) {
    SetFollowPoint(_botSlot);
    SetMoving(_isMoving);
    info = data;
    // AttackSpeed counts shots per second, so 4 gives an interval of 0.25 s.
    shootInterval = 1.0f / info.AttackSpeed;
    CalculateRealDamage();
    CanFire = canFire;
}

void Robot::RefreshBattleInfo(const PetBattleInfo& data) {
    info = data;
    shootInterval = 1.0f / info.AttackSpeed;
    CalculateRealDamage();
}

void Robot::SetFollowPoint(OnTrainBotSlot* seat) {
    botSlot = seat;
    followPoint = seat ? &seat->transform() : nullptr;
}

void Robot::SetMoving(bool moving) {
    isMoving = moving;
    if (animator) animator->SetBool("Move", moving);
}

void Robot::CalculateRealDamage() {
    realDamage = BonusStatCalculator::Current().CalculateDamage(info.Damage);
}

void Robot::Attack() {
    if (animator) animator->SetTrigger("Attack");
}

void Robot::ResetInfo() {
    isMoving = false;
    transform().SetParent(nullptr, true);
    target_.Reset();
}

void Robot::Despawn() {
    ResetInfo();
    // The seat is emptied only if it still holds this robot; a seat already given to another keeps
    // its new bot.
    if (botSlot && botSlot->bot == this) botSlot->bot = nullptr;
    botSlot = nullptr;
    followPoint = nullptr;
    SelfDespawn();
}

void Robot::Follow(float dt) {
    if (followPoint) {
        const Vector3 here = transform().position();
        // Covers a share of the remaining gap: at speed 8 and dt 0.05 that is 0.4 of it. The clamp
        // keeps a frame longer than 0.125 s from overshooting the seat.
        transform().SetPosition(Vector3::LerpUnclamped(here, followPoint->position(), Mathf::Clamp01(moveSpeed * dt)));
    }
    if (IDamageable* t = target())
        TurnTowards(transform(), GroundDirection(transform().position(), t->Transform().position()), rotateSpeed * dt);
    if (shadow) {
        Vector3 p = transform().position();
        p.y = SHADOW_HEIGHT;
        shadow->transform().SetPosition(p);
    }
}

void Robot::FindTarget() {
    FindTargetWithin(info.AttackRange, [](const Collider&) { return true; });
}

void Robot::OnTickableUpdated(float dt) {
    Follow(dt);
    if (!CanFire) return;
    FindTarget();
    shootTimer += dt;
    // The timer runs on without a target, so a robot that has waited long enough attacks as soon
    // as it finds one.
    if (shootTimer > shootInterval && target()) {
        shootTimer = 0.0f;
        Attack();
    }
}

void Robot::ShootFrom(rh::Transform* muzzle, IDamageable* t) {
    const Vector3 from = muzzle ? muzzle->position() : transform().position();
    if (auto* shot = FastPoolExtension::Spawn<Projectile3D>(projectilePrefab, from, nullptr, POOL_PRELOAD)) {
        shot->transform().SetLocalScale(Vector3::one() * bulletScale);
        shot->SetInfo(ProjectileInfo(ShotMoveType(moveType), this, from, t, realDamage));
        if (info.DamageType == DamageType::Aoe) shot->SetExplosion(info.DamageAoe, realDamage);
    }
    SpawnMuzzle(MuzzlePrefab, muzzle);
}

void Robot::DealDamage() {
    // Read again here because the target may have gone since the attack was triggered.
    IDamageable* t = target();
    if (!t) return;
    ShootFrom(shootPoint, t);
    onDealDamage(t, realDamage);
}

void MultiShootRobot::DealDamage() {
    IDamageable* t = target();
    if (!t) return;
    // Each projectile carries the full damage, so three muzzles can deal three times realDamage.
    for (rh::Transform* muzzle : shootPoints)
        ShootFrom(muzzle, t);
}

void LaserRobot::SetInfo(const PetBattleInfo& data, OnTrainBotSlot* _botSlot, bool _isMoving, bool canFire) {
    Robot::SetInfo(data, _botSlot, _isMoving, canFire);
    if (laserBeam) laserBeam->SetStartPoint(shootPoint);
}

void LaserRobot::OnTickableUpdated(float dt) {
    Follow(dt);
    IDamageable* t = nullptr;
    if (CanFire) {
        FindTarget();
        t = target();
    }
    // Track returns true only with a target, so `t` is not null here.
    if (LaserBeam::Track(laserBeam, t, shootTimer, shootInterval, dt)) t->TakeDamage(realDamage, this);
}

void Robot::OnBoosterStatusChange(BoosterStatusChange& e) {
    if (e.BoosterType == BoosterType::BonusAttack) CalculateRealDamage();
}

}  // namespace rh
