/*
 * Gives the shared flight its 2D body and turns the projectile about the z axis.
 */
#include "battle/ProjectileMove2D.h"

#include <cmath>

#include "battle/Projectile2D.h"
#include "engine/core/Transform.h"

namespace rh {

Rigidbody* ProjectileMove2D::Body() const {
    return projectile ? projectile->Rigid() : nullptr;
}

void ProjectileMove2D::Face(Vector3 direction) {
    // A direction with almost no length in the plane has no usable angle, so the rotation stays;
    // (0, 1) gives 90 degrees.
    if (!projectileTransform || (direction.x * direction.x + direction.y * direction.y) < 1e-12f) return;
    const float degrees = std::atan2(direction.y, direction.x) * Mathf::Rad2Deg;
    projectileTransform->SetRotation(Quaternion::AngleAxis(degrees, Vector3::forward()));
}

Vector3 ProjectileMove2D::Heading() const {
    return projectileTransform ? projectileTransform->right() : Vector3::right();
}

}  // namespace rh
