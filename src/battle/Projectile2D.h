#pragma once
// The 2D projectile: the battle projectile for 2D physics (see ProjectileCore), with a 2D body and a 2D
// trigger, flying on the x-y plane (ProjectileMove2D) and hitting through circle queries
// (ProjectileAbility2D). Unlike the 3D one it has no ground rule and no hit effect, and a battle reset
// leaves it flying. It ticks in a group of its own.
#include "battle/ProjectileAbility2D.h"
#include "battle/ProjectileCore.h"
#include "battle/ProjectileMove2D.h"
#include "engine/world/Collider2D.h"

namespace rh {

class Projectile2D : public ProjectileCore<Rigidbody2D, ProjectileMove2D, ProjectileAbility2D> {
public:
    int GetId() const override { return TickGroupKey<Projectile2D>(); }

    // The contact hook: only colliders on the record's target layers count.
    void OnTriggerEnter(Collider* other) override;
};

}  // namespace rh
