#pragma once
// A missile: it flies straight for `moveStraightTime` seconds and then homes in on its target, looking for a
// new one when the target is gone if `autoFindTarget` is set.
#include "battle/Projectile3D.h"

namespace rh {

class Missile3D : public Projectile3D {
public:
    // Authored.
    float moveStraightTime = 0.3f;
    bool autoFindTarget = true;
    // Run time.
    bool isMoveStraight = false;
    float moveStraightTimer = 0.0f;

    void SetInfo(ProjectileInfo _info) override;
    void OnTickableFixedUpdated(float dt) override;
};

}  // namespace rh
