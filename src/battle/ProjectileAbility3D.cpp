#include "battle/ProjectileAbility3D.h"

#include "battle/Projectile3D.h"
#include "engine/core/GameObject.h"
#include "engine/world/Collider.h"
#include "engine/world/LayerMask.h"
#include "engine/world/Physics.h"

namespace rh {

namespace {

IDamageable* DamageableOf(const Collider* col) {
    return col && col->gameObject() ? col->gameObject()->GetComponent<IDamageable>() : nullptr;
}

Vector3 PositionOf(const Projectile3D* projectile) {
    return projectile->Rigid() ? projectile->Rigid()->position() : projectile->transform().position();
}

}  // namespace

bool ProjectileAbility3D::IsTargetHit(Collider* col) const {
    return info != nullptr && col != nullptr && LayerMask::Contains(info->targetLayerMask, col->layer());
}

void ProjectileAbility3D::Explode() {
    if (info == nullptr || projectile == nullptr) return;
    const int count =
        Physics::OverlapSphere(PositionOf(projectile), info->explodeRadius, nearbyTargets, info->targetLayerMask);
    // The record is copied: a hit may end the battle, and a reset clears the record.
    const BigInteger damage = info->damage;
    IDamageDealer* dealer = info->damageDealer.Get();
    const int mask = info->targetLayerMask;
    for (int i = 0; i < count; ++i) {
        Collider* col = nearbyTargets[static_cast<size_t>(i)];
        if (col == nullptr || !LayerMask::Contains(mask, col->layer())) continue;
        if (IDamageable* damageable = DamageableOf(col)) damageable->TakeDamage(damage, dealer);
    }
}

void ProjectileAbility3D::ProcessEnvironmentHit(Collider* /*col*/) {
    if (projectile && projectile->HasAbility(ProjectileAbilityType::Exploding)) Explode();
}

bool ProjectileAbility3D::ProcessTargetHit(Collider* col) {
    if (info == nullptr || projectile == nullptr) return true;
    if (projectile->projectileAbility == static_cast<int>(ProjectileAbilityType::Normal)) {
        if (IDamageable* damageable = DamageableOf(col)) {
            const BigInteger damage = info->damage;
            damageable->TakeDamage(damage, info->damageDealer.Get());
        }
        return true;
    }
    const bool piercing = projectile->HasAbility(ProjectileAbilityType::Piercing);
    if (projectile->HasAbility(ProjectileAbilityType::Exploding)) Explode();
    if (projectile->HasAbility(ProjectileAbilityType::Bouncing)) return DoBounce(col) && !piercing;
    return !piercing;
}

IDamageable* ProjectileAbility3D::GetNearbyTargetToBounce(Collider* currentTarget) {
    if (info == nullptr || projectile == nullptr) return nullptr;
    const int count =
        Physics::OverlapSphere(PositionOf(projectile), BOUNCE_SEARCH_RADIUS, nearbyTargets, info->targetLayerMask);
    for (int i = 0; i < count; ++i) {
        Collider* col = nearbyTargets[static_cast<size_t>(i)];
        if (col != nullptr && col != currentTarget) return DamageableOf(col);
    }
    return nullptr;
}

bool ProjectileAbility3D::DoBounce(Collider* currentTargetCol) {
    // The record may be gone when an explosion of this very contact reset the battle.
    if (info == nullptr || projectile == nullptr) return true;
    if (info->bounceCount <= 0) return true;
    IDamageable* next = GetNearbyTargetToBounce(currentTargetCol);
    if (next == nullptr) {
        info->bounceCount = 0;
        return true;
    }
    info->bounceCount -= 1;
    info->startPos = PositionOf(projectile);
    info->target = next;
    rh::Transform* point = next->TargetPoint();
    info->targetPos = point ? point->position() : next->Transform().position();
    if (moveControl) moveControl->UpdateInfo(info);
    projectile->ResetLifetimeCounter();
    return false;
}

}  // namespace rh
