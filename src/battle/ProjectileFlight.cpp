/*
 * Aims a shot from its record and then moves it one fixed step at a time. SetInfo stores the speed
 * before UpdateInfo aims, because a curve's velocity is worked out from it; a bounce calls
 * UpdateInfo alone and keeps the speed. Each step goes by the record's move type and works on
 * moveDirection, which the straight and homing steps multiply by speed and the curve step takes as
 * a velocity. Without a record nothing is aimed or moved.
 */
#include "battle/ProjectileFlight.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/world/Collider.h"

namespace rh {

Vector3 ProjectileFlight::Position() const {
    if (Rigidbody* body = Body()) return body->position();
    return projectileTransform ? projectileTransform->position() : Vector3{};
}

void ProjectileFlight::MoveBy(Vector3 offset) {
    // The body is asked for once, for both the read and the move: every shot does this every step.
    if (Rigidbody* body = Body()) {
        body->MovePosition(body->position() + offset);
    } else if (projectileTransform) {
        projectileTransform->SetPosition(projectileTransform->position() + offset);
    }
}

void ProjectileFlight::SetInfo(ProjectileInfo* _info, float _speed) {
    speed = _speed;
    UpdateInfo(_info);
}

void ProjectileFlight::UpdateInfo(ProjectileInfo* _info) {
    info = _info;
    if (info == nullptr) return;
    bool aimed = false;
    if (IDamageable* target = info->target.Get()) {
        if (rh::Transform* point = target->TargetPoint()) {
            moveDirection = CalculateDirection(info->startPos, point->position());
            // A target point on the start itself gives a zero direction; the record's targetPos is
            // then tried instead.
            aimed = moveDirection.SqrMagnitude() >= ZERO_DIRECTION_SQR;
        }
    }
    if (!aimed) moveDirection = CalculateDirection(info->startPos, info->targetPos);
    if (projectileTransform) {
        // A placement, not a move: nothing is swept on the way to the start.
        projectileTransform->SetPosition(info->startPos);
        Face(moveDirection);
    }
}

Vector3 ProjectileFlight::CalculateDirection(Vector3 startPos, Vector3 targetPos) {
    const ProjectileMoveType type = info ? info->moveType : ProjectileMoveType::Straight;
    switch (type) {
        case ProjectileMoveType::Curve:
            return CalculateDirectionCurMove(startPos, targetPos);
        case ProjectileMoveType::Straight:
        case ProjectileMoveType::Traceable: {
            const Vector3 offset = targetPos - startPos;
            const float distance = offset.Magnitude();
            return distance < MIN_AIM_DISTANCE ? Vector3{} : offset / distance;
        }
    }
    return Heading();
}

Vector3 ProjectileFlight::CalculateDirectionCurMove(Vector3 startPos, Vector3 targetPos) {
    // Negated so that a NaN speed is caught as well, before the divisions by speed below.
    if (!(speed > 0.0f)) {
        Log::Warningf("A curved shot with a speed of {} cannot reach its point; it drops where it is", speed);
        return {};
    }
    const Vector3 horizontal{targetPos.x - startPos.x, 0.0f, targetPos.z - startPos.z};
    const float dy = targetPos.y - startPos.y;
    float t = horizontal.Magnitude() / speed;
    if (horizontal.Magnitude() < MIN_AIM_DISTANCE) {
        // Straight above or below: no horizontal way to time the flight by, so the height is used.
        t = std::fabs(dy) / speed;
        // Start and end coincide, and a time of 0 would divide by zero below.
        if (t <= 0.0f) return {};
        const float v = (dy - 0.5f * gravity.y * t * t) / t;
        const Vector3 velocity{0.0f, v, 0.0f};
        Face(velocity);
        return velocity;
    }
    // Solves dy = v * t + gravity.y * t * t / 2 for v. With speed 10, gravity.y -10 and a point 10
    // units away at the same height, t is 1 and v is 5, so the shot leaves at 10 across and 5 up.
    const float v = (dy - 0.5f * gravity.y * t * t) / t;
    const Vector3 velocity = horizontal / t + Vector3::up() * v;
    Face(velocity);
    return velocity;
}

void ProjectileFlight::FixedUpdatePosition(float dt) {
    if (info == nullptr) return;
    switch (info->moveType) {
        case ProjectileMoveType::Straight:
            FixedUpdatePositionStraight(dt);
            break;
        case ProjectileMoveType::Curve:
            FixedUpdatePositionCurveMove(dt);
            break;
        case ProjectileMoveType::Traceable:
            FixedUpdatePositionTraceable(dt);
            break;
    }
}

void ProjectileFlight::FixedUpdatePositionStraight(float dt) {
    MoveBy(moveDirection * speed * dt);
}

void ProjectileFlight::FixedUpdatePositionCurveMove(float dt) {
    // Gravity goes in first, so that the facing and the move of this step use the same velocity.
    moveDirection += gravity * dt;
    Face(moveDirection.Normalized());
    MoveBy(moveDirection * dt);
}

void ProjectileFlight::FixedUpdatePositionTraceable(float dt) {
    IDamageable* target = CanTraceTarget() ? info->target.Get() : nullptr;
    rh::Transform* point = target ? target->TargetPoint() : nullptr;
    if (point) {
        const Vector3 wanted = (point->position() - Position()).Normalized();
        // With rotateSpeed 5 and a dt of 0.02 the blend is 0.1: a heading of (1, 0, 0) that wants
        // (0, 0, 1) becomes (0.9, 0, 0.1). The clamp keeps a long step from overshooting the
        // wanted direction.
        moveDirection += (wanted - moveDirection) * Mathf::Clamp(rotateSpeed * dt, 0.0f, 1.0f);
        Face(moveDirection);
    } else {
        OnNothingToTrace();
    }
    // Without a point to turn to, the shot keeps the direction of its last step.
    MoveBy(moveDirection * speed * dt);
}

bool ProjectileFlight::CanTraceTarget() {
    if (info == nullptr) return false;
    IDamageable* target = info->target.Get();
    if (target == nullptr || target->IsDead()) {
        // Forgotten before the hook runs, so a hook that finds nothing leaves the record without a
        // target, and the next homing step comes through here again.
        info->target = nullptr;
        OnTargetLost();
    }
    // Read again, since OnTargetLost may have put a new target into the record.
    target = info->target.Get();
    return target != nullptr && !target->IsDead();
}

}  // namespace rh
