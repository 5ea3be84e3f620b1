/*
 * Passes a trigger contact to HitTarget only if IsTargetHit accepts it.
 */
#include "battle/Projectile2D.h"

namespace rh {

void Projectile2D::OnTriggerEnter(Collider* other) {
    if (IsTargetHit(other)) HitTarget(other);
}

}  // namespace rh
