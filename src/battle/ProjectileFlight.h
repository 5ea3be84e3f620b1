#pragma once
// The flight of a projectile, one fixed step at a time, shared by the 3D and 2D families: straight, on a
// ballistic curve that reaches the aimed point, or homing on its target. What differs between the families
// (how the body is moved and turned, what happens when a homing shot has lost its target) is left to the
// subclass: ProjectileMove3D and ProjectileMove2D.
#include "battle/ProjectileInfo.h"
#include "engine/core/Math.h"

namespace rh {

class Rigidbody;
class Transform;

class ProjectileFlight {
public:
    static constexpr float MIN_AIM_DISTANCE = 0.00001f;
    static constexpr float ZERO_DIRECTION_SQR = 1e-10f;

    // Straight and homing: a unit direction (the blend may shorten it); curve: a velocity.
    Vector3 moveDirection{};
    ProjectileInfo* info = nullptr;
    float speed = 0.0f;
    Vector3 gravity{0.0f, -10.0f, 0.0f};
    float rotateSpeed = 5.0f;
    rh::Transform* projectileTransform = nullptr;

    virtual ~ProjectileFlight() = default;

    // By the record's move type: the ballistic velocity for Curve, the unit vector from start to end for
    // Straight and Traceable (zero when they are closer than MIN_AIM_DISTANCE), the current heading for
    // anything else.
    virtual Vector3 CalculateDirection(Vector3 startPos, Vector3 targetPos);
    virtual void FixedUpdatePositionStraight(float dt);

    void SetInfo(ProjectileInfo* _info, float _speed);
    // Aims from the record's start at its target's target point (or its target position), places the
    // projectile at the start and turns it along the direction.
    void UpdateInfo(ProjectileInfo* _info);
    // The step of the record's move type.
    void FixedUpdatePosition(float dt);

    // The velocity that carries a shot under gravity from `startPos` to `targetPos` in |horizontal
    // offset| / speed seconds. A point straight above or below the start takes |height difference| / speed
    // seconds on a vertical line instead; the start itself gives no velocity (the shot drops).
    Vector3 CalculateDirectionCurMove(Vector3 startPos, Vector3 targetPos);
    void FixedUpdatePositionCurveMove(float dt);
    void FixedUpdatePositionTraceable(float dt);
    // Forgets a target that is gone or dead (OnTargetLost may find another); true when a living target is set.
    bool CanTraceTarget();

protected:
    // The projectile's body (3D or 2D), or null: then the transform is moved directly.
    virtual Rigidbody* Body() const = 0;
    Vector3 Position() const;
    // Moves the projectile by `offset` from where it is: through the body when there is one, so that the
    // physics step sweeps the way.
    void MoveBy(Vector3 offset);
    // Turns the projectile's heading axis along `direction`.
    virtual void Face(Vector3 direction) = 0;
    virtual Vector3 Heading() const = 0;
    // The target was gone or dead and has been forgotten.
    virtual void OnTargetLost() {}
    // A homing step found no target to turn to.
    virtual void OnNothingToTrace() {}
};

}  // namespace rh
