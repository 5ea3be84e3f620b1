#pragma once
// How a projectile flies, one fixed step at a time: straight, on a ballistic curve that reaches the aimed
// point, or homing on its target (optionally looking for a new one when the target is gone). Owned by one
// projectile, made with it and reused for every flight.
#include "battle/ProjectileInfo.h"
#include "engine/core/Math.h"

namespace rh {

class Projectile3D;
class Transform;

class ProjectileMove3D {
public:
    static constexpr float MIN_AIM_DISTANCE = 0.00001f;
    static constexpr float ZERO_DIRECTION_SQR = 1e-10f;
    // Height below the projectile searched for a new target.
    static constexpr float FIND_TARGET_DEPTH = 10.0f;
    static constexpr int FIND_TARGET_TRIES = 5;

    Projectile3D* projectile = nullptr;
    // Straight and homing: a unit direction (the blend may shorten it); curve: a velocity.
    Vector3 moveDirection{};
    ProjectileInfo* info = nullptr;
    float speed = 0.0f;
    Vector3 gravity{0.0f, -10.0f, 0.0f};
    float rotateSpeed = 5.0f;
    rh::Transform* projectileTransform = nullptr;

    virtual ~ProjectileMove3D() = default;

    // By the record's move type: the ballistic velocity for Curve, the unit vector from start to end for
    // Straight and Traceable (zero when they are closer than MIN_AIM_DISTANCE), the current forward axis
    // for anything else.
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
    // Forgets a target that is gone or dead (looking for a new one when the record says so); true when a
    // living target is set.
    bool CanTraceTarget();
    // A random living target among those within findTargetRange around the way down from the projectile.
    void FindTarget();

private:
    Vector3 Position() const;
    void MoveTo(Vector3 position);
    void Face(Vector3 direction);
};

}  // namespace rh
