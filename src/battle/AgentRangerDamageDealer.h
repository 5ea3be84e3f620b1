#pragma once
// The dealer of an agent with a ranged attack: each blow shoots a projectile at the agent's target, or,
// without one, at a point 10 to 19 units away along both horizontal axes.
#include "battle/AgentDamageDealer.h"
#include "battle/ProjectileMoveType.h"
#include "engine/core/Prefab.h"

namespace rh {

class Projectile3D;

class AgentRangerDamageDealer : public AgentDamageDealer {
public:
    static constexpr int PROJECTILE_PRELOAD_COUNT = 5;
    static constexpr int UNTARGETED_MIN_OFFSET = 10;
    static constexpr int UNTARGETED_MAX_OFFSET = 19;

    const Prefab* projectilePrefab = nullptr;  // a Projectile3D
    rh::Transform* shootPoint = nullptr;
    ProjectileMoveType projectileMoveType = ProjectileMoveType::Straight;

    // Shoots whether or not a target is set, then reports the blow.
    void DealDamage() override;
    // The position of the shoot point.
    Vector3 AttackPoint() override;
    // The shot, or null when the template gives none.
    virtual Projectile3D* ShootProjectile(IDamageable* target);
};

}  // namespace rh
