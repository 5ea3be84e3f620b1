/*
 * Fills the impact's shared buffer from the 3D world, with a mask of 0 while no record is set; a
 * ground contact acts only through Explode.
 */
#include "battle/ProjectileAbility3D.h"

#include "battle/Projectile3D.h"
#include "engine/world/Physics.h"

namespace rh {

int ProjectileAbility3D::FindAround(Vector3 center, float radius) {
    return Physics::OverlapSphere(center, radius, nearbyTargets, info ? info->targetLayerMask : 0);
}

void ProjectileAbility3D::ProcessEnvironmentHit(Collider* /*col*/) {
    if (projectile && projectile->HasAbility(ProjectileAbilityType::Exploding)) Explode();
}

}  // namespace rh
