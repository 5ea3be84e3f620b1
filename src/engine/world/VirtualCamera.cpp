/*
 * Chooses the active virtual camera from those enabled and moves each one's framing after its
 * target group. UpdateState eases the view size, measures where the group's centre falls on the
 * screen, lets ComposeAxis decide the correction per axis in screen fractions, and turns that back
 * into a world-space shift of the framed point. hasState_ separates the first placement, which is
 * exact, from the damped updates after it. CameraNoise runs separately and leaves the framing
 * untouched.
 */
#include "engine/world/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/world/Camera.h"
#include "engine/world/CameraTargetGroup.h"

namespace rh {

namespace {
// Holds raw pointers, kept valid by OnEnable adding and OnDisable removing each camera.
std::vector<VirtualCamera*>& Registry() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
unsigned long long nextEnableSequence = 1;

// The slope is zero at both ends, so the shake has no jerk of speed at a knot.
float SmoothStep(float t) {
    return t * t * (3.0f - 2.0f * t);
}

Vector2 RandomKnot() {
    return {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
}
}  // namespace

// With a dead zone of 0.2, a soft zone of 0.8, no bias and follow 0.5, an offset of 0.3 moves 0.1.
// An offset of 1.0 would move 0.45 and leave 0.55, beyond the soft edge at 0.4, so it moves 0.6.
float ComposeAxis(float offset, float deadZone, float softZone, float bias, float follow) {
    const float deadHalf = std::max(deadZone, 0.0f) * 0.5f;
    const float softHalf = std::max(softZone * 0.5f, deadHalf);
    // A full bias of 0.5 shifts the zone by its whole slack, so its edge meets the dead zone but
    // never cuts into it.
    const float softCentre = Mathf::Clamp(bias, -0.5f, 0.5f) * 2.0f * (softHalf - deadHalf);
    float move = 0.0f;
    if (offset > deadHalf) {
        move = (offset - deadHalf) * Mathf::Clamp01(follow);
    } else if (offset < -deadHalf) {
        move = (offset + deadHalf) * Mathf::Clamp01(follow);
    }
    // This limit overrides the damping, even at follow 0.
    const float left = offset - move;
    if (left > softCentre + softHalf) move = offset - (softCentre + softHalf);
    if (left < softCentre - softHalf) move = offset - (softCentre - softHalf);
    return move;
}

// The noise eases from one random knot to the next, one knot per 1 / (frequency x gain) seconds.
Vector2 CameraNoise::Step(float dt) {
    // The knots are cleared, so the next shake starts from rest.
    if (!(amplitudeGain > 0.0f)) {
        from_ = to_ = {};
        phase_ = 0.0f;
        return {};
    }
    const float rate = std::max(frequency * frequencyGain, 0.0f);
    phase_ += std::max(dt, 0.0f) * rate;
    if (phase_ >= 1.0f) {
        // A long frame skips the knots it jumped over; only the last two matter.
        phase_ = phase_ >= 2.0f ? std::fmod(phase_, 1.0f) : phase_ - 1.0f;
        // Starting from the old goal keeps the offset continuous across a knot.
        from_ = to_;
        to_ = RandomKnot();
    }
    if (to_ == from_ && from_ == Vector2{}) to_ = RandomKnot();  // the first step of a shake
    return Offset();
}

Vector2 CameraNoise::Offset() const {
    return Vector2::LerpUnclamped(from_, to_, SmoothStep(Mathf::Clamp01(phase_))) * (amplitude * amplitudeGain);
}

VirtualCamera* VirtualCamera::Active() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : Registry()) {
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->enableSequence_ > best->enableSequence_)) {
            best = v;
        }
    }
    return best;
}

void VirtualCamera::OnEnable() {
    // Enabling again takes a new number, which puts the camera ahead of others of equal priority.
    enableSequence_ = nextEnableSequence++;
    Registry().push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Quaternion VirtualCamera::Rotation() const {
    return Quaternion::Euler(pitch, yaw, 0.0f);
}

float VirtualCamera::DesiredViewSize(float groupRadius, float aspect) const {
    // The view size is half the height, so half the width is size times aspect. A radius of 10
    // with padding 1.15 needs 23 at aspect 0.5, but 11.5 at aspect 1 or wider, where height is the
    // limit.
    const float widthShare = aspect > 0.0f ? std::min(aspect, 1.0f) : 1.0f;
    return std::max(minViewSize, framePadding * groupRadius / widthShare);
}

bool VirtualCamera::TargetScreenPosition(float aspect, Vector2& out) const {
    Vector3 centre;
    float radius = 0.0f;
    CameraTargetGroup* group = follow.Get();
    if (!hasState_ || !group || !group->GetBounds(centre, radius) || !(viewSize_ > 0.0f) || !(aspect > 0.0f))
        return false;
    Vector3 right, up;
    GroundScreenAxes(Rotation(), right, up);
    const Vector3 d = centre - framedPoint_;
    // With view size 10 and aspect 1, a centre 4 units right of the framed point is at 0.7. Y is
    // subtracted because screen y grows downward.
    out = {0.5f + Vector3::Dot(d, right) / (2.0f * viewSize_ * aspect),
           0.5f - Vector3::Dot(d, up) / (2.0f * viewSize_)};
    return true;
}

void VirtualCamera::UpdateState(float dt, float aspect) {
    CameraTargetGroup* group = follow.Get();
    Vector3 centre;
    float radius = 0.0f;
    if (!group || !group->GetBounds(centre, radius)) return;
    if (!(aspect > 0.0f)) aspect = 1.0f;
    Vector3 right, up;
    GroundScreenAxes(Rotation(), right, up);
    const float wanted = DesiredViewSize(radius, aspect);

    if (!hasState_) {
        // Place the group's centre exactly where the composer wants it.
        viewSize_ = wanted;
        // The inverse of TargetScreenPosition: to show the centre at 0.7, the framed point goes 4
        // units to its left in that same view.
        framedPoint_ = centre - right * ((composer.screenX - 0.5f) * 2.0f * viewSize_ * aspect) +
                       up * ((composer.screenY - 0.5f) * 2.0f * viewSize_);
        hasState_ = true;
        return;
    }

    // Exponential easing closes the same share over a given time at any frame rate, about 63%
    // after `damping` seconds.
    const float followShare = damping > 0.0f ? 1.0f - std::exp(-std::max(dt, 0.0f) / damping) : 1.0f;
    // The size changes before the measurement, so the fractions and the shift below use the same
    // scale.
    viewSize_ += (wanted - viewSize_) * followShare;
    // Height is taken over undamped, leaving only a horizontal difference to compose.
    framedPoint_.y = centre.y;
    Vector2 at;
    TargetScreenPosition(aspect, at);
    const float moveX = ComposeAxis(at.x - composer.screenX, composer.deadZoneWidth, composer.softZoneWidth,
                                    composer.biasX, followShare);
    const float moveY = ComposeAxis(at.y - composer.screenY, composer.deadZoneHeight, composer.softZoneHeight,
                                    composer.biasY, followShare);
    framedPoint_ += right * (moveX * 2.0f * viewSize_ * aspect) - up * (moveY * 2.0f * viewSize_);
}

}  // namespace rh
