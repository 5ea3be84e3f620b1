#pragma once
// The shot record a shooter fills and hands to a projectile: who shot, from where, at what, how hard and how
// it moves. The target's layer mask and tag are copied from the dealer when the record is made.
#include <string>

#include "battle/IDamageDealer.h"
#include "battle/IDamageable.h"
#include "battle/InterfaceRef.h"
#include "battle/ProjectileMoveType.h"
#include "engine/core/BigInteger.h"
#include "engine/core/Math.h"

namespace rh {

class ProjectileInfo {
public:
    static constexpr float DEFAULT_FIND_TARGET_RANGE = 5.0f;

    ProjectileMoveType moveType = ProjectileMoveType::Straight;
    // Passed to every TakeDamage of the shot.
    InterfaceRef<IDamageDealer> damageDealer;
    // The aimed target, or none.
    InterfaceRef<IDamageable> target;
    // The aimed point without a target, and the fallback aim.
    Vector3 targetPos{};
    // Where the projectile starts; a bounce moves it to the bounce point.
    Vector3 startPos{};
    // Of a direct hit, an explosion or a bounce.
    BigInteger damage;
    float explodeRadius = 0.0f;
    std::string targetTag;
    // Filters contacts, explosions, bounces and re-targeting.
    int targetLayerMask = 0;
    int bounceCount = 0;
    // Whether a homing shot looks for a new target when its own is gone.
    bool autoFindTarget = false;
    float findTargetRange = DEFAULT_FIND_TARGET_RANGE;

    ProjectileInfo() = default;
    ProjectileInfo(ProjectileMoveType _moveType, IDamageDealer* _damageDealer, Vector3 _startPos, IDamageable* _target,
                   BigInteger _damage);
    ProjectileInfo(ProjectileMoveType _moveType, IDamageDealer* _damageDealer, Vector3 _startPos, Vector3 _targetPos,
                   BigInteger _damage);

    void SetFindTargetRange(float range) { findTargetRange = range; }
};

}  // namespace rh
