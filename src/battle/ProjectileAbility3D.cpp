#include "battle/ProjectileAbility3D.h"

#include "battle/Projectile3D.h"
#include "engine/world/Physics.h"

namespace rh {

int ProjectileAbility3D::Abilities() const {
    return projectile->projectileAbility;
}

Vector3 ProjectileAbility3D::Position() const {
    return projectile->Rigid() ? projectile->Rigid()->position() : projectile->transform().position();
}

ProjectileFlight* ProjectileAbility3D::Flight() const {
    return moveControl;
}

void ProjectileAbility3D::RestartFlightTime() {
    projectile->ResetLifetimeCounter();
}

int ProjectileAbility3D::FindAround(Vector3 center, float radius) {
    return Physics::OverlapSphere(center, radius, nearbyTargets, info ? info->targetLayerMask : 0);
}

void ProjectileAbility3D::ProcessEnvironmentHit(Collider* /*col*/) {
    if (projectile && projectile->HasAbility(ProjectileAbilityType::Exploding)) Explode();
}

}  // namespace rh
