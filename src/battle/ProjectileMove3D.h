#pragma once
// How a 3D projectile flies (see ProjectileFlight): it is turned by its forward axis, moved through its
// rigid body, and a homing shot whose target is gone looks for a new one when its record says so. Owned by
// one projectile, made with it and reused for every flight.
#include "battle/ProjectileFlight.h"

namespace rh {

class Projectile3D;

class ProjectileMove3D : public ProjectileFlight {
public:
    // Height below the projectile searched for a new target.
    static constexpr float FIND_TARGET_DEPTH = 10.0f;
    static constexpr int FIND_TARGET_TRIES = 5;

    Projectile3D* projectile = nullptr;

    // A random living target among those within findTargetRange around the way down from the projectile.
    void FindTarget();

protected:
    Rigidbody* Body() const override;
    void Face(Vector3 direction) override;
    Vector3 Heading() const override;
    void OnTargetLost() override;
    void OnNothingToTrace() override;
};

}  // namespace rh
