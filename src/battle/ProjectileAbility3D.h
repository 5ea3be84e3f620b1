#pragma once
// What a projectile does when it touches a target or the ground: a direct hit, an explosion, piercing on or
// bouncing to the next target. Owned by one projectile, made with it and reused; every query writes into the
// same 32-slot buffer.
#include <array>

#include "battle/ProjectileInfo.h"

namespace rh {

class Collider;
class Projectile3D;
class ProjectileMove3D;

class ProjectileAbility3D {
public:
    static constexpr int BUFFER_SIZE = 32;
    static constexpr float BOUNCE_SEARCH_RADIUS = 10.0f;

    Projectile3D* projectile = nullptr;
    ProjectileInfo* info = nullptr;
    ProjectileMove3D* moveControl = nullptr;
    std::array<Collider*, BUFFER_SIZE> nearbyTargets{};

    virtual ~ProjectileAbility3D() = default;

    // The IDamageable of the nearest collider within BOUNCE_SEARCH_RADIUS other than `currentTarget`, or
    // null (also when that collider has none).
    virtual IDamageable* GetNearbyTargetToBounce(Collider* currentTarget);
    // True when the shot ends: no bounces left or no next target. Otherwise the shot is re-aimed at the next
    // target from where it is, with one bounce less and its flight time restarted.
    virtual bool DoBounce(Collider* currentTargetCol);

    void SetInfo(ProjectileInfo* _info) { info = _info; }
    void ResetInfo() { info = nullptr; }
    // Damages every target-layer collider with an IDamageable within the explosion radius (at most 32).
    void Explode();
    bool IsTargetHit(Collider* col) const;
    // The ground: an exploding shot explodes.
    void ProcessEnvironmentHit(Collider* col);
    // A touched target: true when the shot ends.
    bool ProcessTargetHit(Collider* col);
};

}  // namespace rh
