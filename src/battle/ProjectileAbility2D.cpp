#include "battle/ProjectileAbility2D.h"

#include "battle/Projectile2D.h"
#include "engine/world/Collider2D.h"

namespace rh {

int ProjectileAbility2D::FindAround(Vector3 center, float radius) {
    return Physics2D::OverlapCircle({center.x, center.y}, radius, nearbyTargets, info ? info->targetLayerMask : 0);
}

bool ProjectileAbility2D::ExplosionHurts(const Collider* col, int targetLayerMask, const std::string& targetTag) const {
    // The tag narrows the targets down; it never turns away the very objects the shot was fired at.
    return ProjectileImpact::ExplosionHurts(col, targetLayerMask, targetTag) &&
           (targetTag.empty() || col->CompareTag(targetTag));
}

}  // namespace rh
