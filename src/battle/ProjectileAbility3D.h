#pragma once
// What a 3D projectile does when it touches a target or the ground (see ProjectileImpact): sphere queries
// in the 3D world, a bounce search radius of 10, explosions that hurt every collider on a target layer.
// Owned by one projectile, made with it and reused.
#include "battle/ProjectileImpact.h"

namespace rh {

class Projectile3D;
class ProjectileMove3D;

class ProjectileAbility3D : public ProjectileImpactOf<Projectile3D, ProjectileMove3D> {
public:
    static constexpr float BOUNCE_SEARCH_RADIUS = 10.0f;

    // The ground: an exploding shot explodes.
    void ProcessEnvironmentHit(Collider* col);

protected:
    float BounceSearchRadius() const override { return BOUNCE_SEARCH_RADIUS; }
    int FindAround(Vector3 center, float radius) override;
};

}  // namespace rh
