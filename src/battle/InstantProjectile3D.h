#pragma once
// A projectile that does not travel: it appears at its target's target point (or 5 units along its aim
// without a target) and hits through the contact rule where it stands. Its template has no speed.
#include "battle/Projectile3D.h"

namespace rh {

class InstantProjectile3D : public Projectile3D {
public:
    static constexpr float UNTARGETED_DISTANCE = 5.0f;

    void SetInfo(ProjectileInfo _info) override;
};

}  // namespace rh
