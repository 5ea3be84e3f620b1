/*
 * Places the projectile once, when its info is set, preferring the target's point over the spot
 * along its aim.
 */
#include "battle/InstantProjectile3D.h"

#include "engine/core/Transform.h"

namespace rh {

void InstantProjectile3D::SetInfo(ProjectileInfo _info) {
    Projectile3D::SetInfo(std::move(_info));
    if (!projectileInfo) return;
    Vector3 place = projectileInfo->startPos + moveControl.moveDirection.Normalized() * UNTARGETED_DISTANCE;
    if (IDamageable* target = projectileInfo->target.Get()) {
        if (rh::Transform* point = target->TargetPoint()) place = point->position();
    }
    transform().SetPosition(place);
    // Upright, keeping its heading on the ground.
    const Vector3 forward = transform().forward();
    const Vector3 flat{forward.x, 0.0f, forward.z};
    // A projectile facing straight up or down has no ground heading, so it takes the identity
    // rotation instead of a zero direction.
    transform().SetRotation(flat.SqrMagnitude() > 1e-12f ? Quaternion::LookRotation(flat) : Quaternion::identity());
}

}  // namespace rh
