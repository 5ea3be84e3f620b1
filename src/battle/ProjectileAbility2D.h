#pragma once
// What a 2D projectile does when it touches a target (see ProjectileImpact): circle queries in the 2D world
// and a bounce search radius of 25. An explosion hurts the colliders on a target layer that bear the
// record's target tag (any of them when the record names no tag). Owned by one projectile and reused.
#include "battle/ProjectileImpact.h"

namespace rh {

class Projectile2D;
class ProjectileMove2D;

class ProjectileAbility2D : public ProjectileImpactOf<Projectile2D, ProjectileMove2D> {
public:
    static constexpr float BOUNCE_SEARCH_RADIUS = 25.0f;

protected:
    float BounceSearchRadius() const override { return BOUNCE_SEARCH_RADIUS; }
    int FindAround(Vector3 center, float radius) override;
    bool ExplosionHurts(const Collider* col, int targetLayerMask, const std::string& targetTag) const override;
};

}  // namespace rh
