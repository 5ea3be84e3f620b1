/*
 * Gives the shared flight its 3D body, turns the projectile by its forward axis and can find a
 * homing shot a new target. That search runs inside the homing step: CanTraceTarget calls
 * OnTargetLost, and a target written into the record is followed in the same step.
 */
#include "battle/ProjectileMove3D.h"

#include "battle/Projectile3D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"

namespace rh {

Rigidbody* ProjectileMove3D::Body() const {
    return projectile ? projectile->Rigid() : nullptr;
}

void ProjectileMove3D::Face(Vector3 direction) {
    if (projectileTransform) projectileTransform->SetForward(direction);
}

Vector3 ProjectileMove3D::Heading() const {
    return projectileTransform ? projectileTransform->forward() : Vector3::forward();
}

void ProjectileMove3D::OnTargetLost() {
    if (info && info->autoFindTarget) FindTarget();
}

void ProjectileMove3D::OnNothingToTrace() {
    Log::Info("Traceable cannot find target");
}

void ProjectileMove3D::FindTarget() {
    if (info == nullptr || projectile == nullptr) return;
    // Borrows the impact's buffer, overwriting what its last query left there.
    std::array<Collider*, ProjectileAbility3D::BUFFER_SIZE>& found = projectile->abilityControl.nearbyTargets;
    const Vector3 from = Position();
    const int count = Physics::OverlapCapsule(from, from + Vector3::down() * FIND_TARGET_DEPTH, info->findTargetRange,
                                              found, info->targetLayerMask);
    if (count <= 0) return;
    // Picks at random with a limited number of tries, and may draw the same collider twice. If all
    // fail, the target stays unset.
    for (int attempt = 0; attempt < FIND_TARGET_TRIES; ++attempt) {
        Collider* pick = found[static_cast<size_t>(Random::Range(0, count))];
        IDamageable* candidate = pick ? pick->gameObject()->GetComponent<IDamageable>() : nullptr;
        if (candidate && !candidate->IsDead()) {
            info->target = candidate;
            return;
        }
    }
}

}  // namespace rh
