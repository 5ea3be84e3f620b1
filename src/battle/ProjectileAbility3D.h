#pragma once
// What a 3D projectile does when it touches a target or the ground (see ProjectileImpact): sphere queries
// in the 3D world, a bounce search radius of 10, explosions that hurt every collider on a target layer.
// Owned by one projectile, made with it and reused.
#include "battle/ProjectileImpact.h"

namespace rh {

class Projectile3D;
class ProjectileMove3D;

class ProjectileAbility3D : public ProjectileImpact {
public:
    static constexpr float BOUNCE_SEARCH_RADIUS = 10.0f;

    Projectile3D* projectile = nullptr;
    ProjectileMove3D* moveControl = nullptr;

    // The ground: an exploding shot explodes.
    void ProcessEnvironmentHit(Collider* col);

protected:
    bool Attached() const override { return projectile != nullptr; }
    int Abilities() const override;
    Vector3 Position() const override;
    ProjectileFlight* Flight() const override;
    void RestartFlightTime() override;
    float BounceSearchRadius() const override { return BOUNCE_SEARCH_RADIUS; }
    int FindAround(Vector3 center, float radius) override;
};

}  // namespace rh
