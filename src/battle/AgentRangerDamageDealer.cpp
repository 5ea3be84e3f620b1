/*
 * Strikes from a distance: a blow spawns a pooled projectile at the shoot point and hands it the
 * agent's damage, so the target is not hurt directly here.
 */
#include "battle/AgentRangerDamageDealer.h"

#include "battle/Agent.h"
#include "battle/Projectile3D.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "framework/pool/FastPoolExtension.h"

namespace rh {

Vector3 AgentRangerDamageDealer::AttackPoint() {
    return shootPoint ? shootPoint->position() : transform().position();
}

void AgentRangerDamageDealer::DealDamage() {
    if (agent == nullptr) return;
    ShootProjectile(agent->TargetEnemy());
    // Reports the shot being fired, not its landing; the target may be null.
    onDealDamage.Invoke(agent->TargetEnemy(), agent->info.Damage);
}

Projectile3D* AgentRangerDamageDealer::ShootProjectile(IDamageable* target) {
    if (projectilePrefab == nullptr || agent == nullptr) return nullptr;
    const Vector3 from = AttackPoint();
    Projectile3D* projectile =
        FastPoolExtension::Spawn<Projectile3D>(projectilePrefab, from, nullptr, PROJECTILE_PRELOAD_COUNT);
    if (projectile == nullptr) return nullptr;
    if (target != nullptr) {
        projectile->SetInfo(ProjectileInfo(projectileMoveType, this, from, target, agent->info.Damage));
    } else {
        // The integer range excludes its upper end, so the + 1 lets 19 come up. From (0, 1, 0),
        // rolls of 10 and 19 aim at (10, 1, 19).
        const int a = Random::Range(UNTARGETED_MIN_OFFSET, UNTARGETED_MAX_OFFSET + 1);
        const int b = Random::Range(UNTARGETED_MIN_OFFSET, UNTARGETED_MAX_OFFSET + 1);
        const Vector3 aim = from + Vector3(static_cast<float>(a), 0.0f, static_cast<float>(b));
        projectile->SetInfo(ProjectileInfo(projectileMoveType, this, from, aim, agent->info.Damage));
    }
    return projectile;
}

}  // namespace rh
