#include "battle/Projectile3D.h"

#include "battle/BattleEvents.h"
#include "engine/core/GameObject.h"
#include "engine/world/LayerMask.h"
#include "framework/events/EventManager.h"

namespace rh {

void Projectile3D::Awake() {
    if (rigid == nullptr) rigid = GetComponent<Rigidbody>();
    if (_collider == nullptr) _collider = GetComponent<Collider>();
    moveControl.projectile = this;
    moveControl.projectileTransform = &transform();
    abilityControl.projectile = this;
    abilityControl.moveControl = &moveControl;
}

void Projectile3D::OnTickableEnabled() {
    SelfDespawnTickableBehaviour::OnTickableEnabled();
    EventManager::Instance().AddListener(this, &Projectile3D::OnResetBattle);
}

void Projectile3D::OnTickableDisabled() {
    SelfDespawnTickableBehaviour::OnTickableDisabled();
    EventManager::Instance().RemoveListener(this, &Projectile3D::OnResetBattle);
}

void Projectile3D::SetInfo(ProjectileInfo _info) {
    projectileInfo = std::move(_info);
    moveControl.SetInfo(&*projectileInfo, speed);
    abilityControl.SetInfo(&*projectileInfo);
    bulletLifeTimeCounter = 0.0f;
    isFlying = true;
    alreadyDamageTarget = false;
    if (_collider) _collider->SetEnabled(true);
    projectileAbility = static_cast<int>(ProjectileAbilityType::Normal);
}

void Projectile3D::SetBounce(int bounceCount, BigInteger bounceDamage) {
    projectileAbility |= static_cast<int>(ProjectileAbilityType::Bouncing);
    if (!projectileInfo) return;
    projectileInfo->bounceCount = bounceCount;
    projectileInfo->damage = std::move(bounceDamage);
}

void Projectile3D::SetExplosion(float radius, BigInteger damage) {
    projectileAbility |= static_cast<int>(ProjectileAbilityType::Exploding);
    if (!projectileInfo) return;
    projectileInfo->explodeRadius = radius;
    projectileInfo->damage = std::move(damage);
}

void Projectile3D::SetAutoFindTarget(bool b) {
    if (projectileInfo) projectileInfo->autoFindTarget = b;
}

void Projectile3D::OnTickableFixedUpdated(float dt) {
    if (!isFlying) return;
    bulletLifeTimeCounter += dt;
    if (CheckSelfDestroy()) return;
    moveControl.FixedUpdatePosition(dt);
}

bool Projectile3D::CheckSelfDestroy() {
    if (liveTimeMax < 0.0f || bulletLifeTimeCounter < liveTimeMax) return false;
    SelfDestroy();
    return true;
}

bool Projectile3D::IsHitEnvironment(const Collider* col) const {
    return col != nullptr && col->layer() == ENVIRONMENT_LAYER;
}

bool Projectile3D::IsTargetHit(const Collider* col) const {
    return projectileInfo && col != nullptr && LayerMask::Contains(projectileInfo->targetLayerMask, col->layer());
}

void Projectile3D::OnTriggerEnter(Collider* other) {
    if (IsHitEnvironment(other)) {
        abilityControl.ProcessEnvironmentHit(other);
        WaitToDestroy();
        PlayHitEffect();
        return;
    }
    if (!IsTargetHit(other)) return;
    if (abilityControl.ProcessTargetHit(other)) WaitToDestroy();
    PlayHitEffect();
}

void Projectile3D::WaitToDestroy() {
    // Once per flight; a flight already ended (or reset by this very hit) starts nothing.
    if (!isFlying) return;
    isFlying = false;
    DisableCollider();
    endSequence = StartCoroutine(CoWaitToDestroy());
}

Coroutine Projectile3D::CoWaitToDestroy() {
    co_await WaitForSeconds{waitDestroyTime};
    endSequence = {};
    SelfDestroy();
}

void Projectile3D::DisableCollider() {
    if (_collider) _collider->SetEnabled(false);
}

void Projectile3D::OnResetBattle(ResetBattleEvent& /*e*/) {
    StopCoroutine(endSequence);
    endSequence = {};
    SelfDestroy();
}

void Projectile3D::SelfDestroy() {
    projectileInfo.reset();
    moveControl.info = nullptr;
    abilityControl.ResetInfo();
    isFlying = false;
    bulletLifeTimeCounter = 0.0f;
    endSequence = {};
    transform().SetParent(nullptr, true);
    SelfDespawn();
}

void Projectile3D::PlayHitEffect() {
    onHit.Invoke(transform().position());
}

}  // namespace rh
