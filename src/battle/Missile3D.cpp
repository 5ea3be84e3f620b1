#include "battle/Missile3D.h"

namespace rh {

void Missile3D::SetInfo(ProjectileInfo _info) {
    _info.moveType = ProjectileMoveType::Straight;
    Projectile3D::SetInfo(std::move(_info));
    if (projectileInfo) projectileInfo->autoFindTarget = autoFindTarget;
    moveStraightTimer = 0.0f;
    isMoveStraight = true;
}

void Missile3D::OnTickableFixedUpdated(float dt) {
    Projectile3D::OnTickableFixedUpdated(dt);
    if (!isMoveStraight) return;
    moveStraightTimer += dt;
    // Strictly longer: a straight phase of exactly moveStraightTime flies one more step straight.
    if (moveStraightTimer > moveStraightTime) {
        isMoveStraight = false;
        if (projectileInfo) projectileInfo->moveType = ProjectileMoveType::Traceable;
    }
}

}  // namespace rh
