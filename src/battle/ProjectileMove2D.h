#pragma once
// How a 2D projectile flies (see ProjectileFlight): on the x-y plane, turned by its right axis and moved
// through its 2D body. A homing shot whose target is gone does not look for another and says nothing: it
// flies on straight.
#include "battle/ProjectileFlight.h"

namespace rh {

class Projectile2D;

class ProjectileMove2D : public ProjectileFlight {
public:
    Projectile2D* projectile = nullptr;

protected:
    Rigidbody* Body() const override;
    void Face(Vector3 direction) override;
    Vector3 Heading() const override;
};

}  // namespace rh
