/*
 * Turns a percent along a track into an object's pose. The follower advances its own percent in
 * Move, while the positioner works its percent out anew from its target's percent and direction in
 * each Apply. Both end in Apply, which samples the track into sample_ and hands the frame to
 * Place, and does nothing without a track. The follower must move first in a frame, or the
 * positioner trails it by one.
 */
#include "engine/world/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rh {

namespace {

// Places `t` on the sample facing `facing`, moved by `offset` along its own right and the track's up.
void Place(Transform& t, const SplineSample& s, Vector3 facing, Vector2 offset, bool position, bool rotation) {
    // Right is taken from the facing, so when travelling backward a positive offset.x lies on the
    // other side of the track.
    Vector3 right = Vector3::Cross(s.up, facing).Normalized();
    if (position) t.SetPosition(s.position + right * offset.x + s.up * offset.y);
    if (rotation) t.SetRotation(Quaternion::LookRotation(facing, s.up));
}

}  // namespace

// ---- follower ----

void SplineFollower::SetTrack(SplineTrack* track) {
    track_ = track;
    if (track) percent_ = track->WrapPercent(percent_);
    Apply();
}

void SplineFollower::SetPercent(double percent) {
    SplineTrack* t = track_.Get();
    // Without a track there is no loop to wrap around, so the percent is clamped.
    percent_ = t ? t->WrapPercent(percent) : std::clamp(percent, 0.0, 1.0);
    Apply();
}

float SplineFollower::distance() const {
    SplineTrack* t = track_.Get();
    return t ? t->PercentToDistance(percent_) : 0.0f;
}

void SplineFollower::SetDistance(float d) {
    SplineTrack* t = track_.Get();
    if (!t) return;
    SetPercent(t->DistanceToPercent(d));
}

Vector3 SplineFollower::facing() const {
    return direction == SplineDirection::Forward ? sample_.forward : -sample_.forward;
}

void SplineFollower::Move(float d) {
    SplineTrack* t = track_.Get();
    if (!t || d == 0.0f || !std::isfinite(d)) return;
    const float len = t->length();
    if (len <= 0.0f) return;
    SplineWrap wrap = wrapMode;
    // Auto is resolved on each move, so closing or opening the track later takes effect.
    if (wrap == SplineWrap::Auto) wrap = t->closed() ? SplineWrap::Loop : SplineWrap::Clamp;
    const double step = static_cast<double>(d) / len * (direction == SplineDirection::Forward ? 1.0 : -1.0);
    double p = percent_ + step;
    bool ended = false;
    if (wrap == SplineWrap::Loop) {
        // floor also handles backward steps: -0.25 becomes 0.75.
        p -= std::floor(p);
    } else if (wrap == SplineWrap::Clamp) {
        if (p >= 1.0 || p <= 0.0) {
            const double end = p >= 1.0 ? 1.0 : 0.0;
            // A follower already resting at this end does not report it again while its speed
            // keeps pushing.
            ended = percent_ != end;
            p = end;
        }
    } else {
        // Ping-pong: bounce off the ends (a step longer than the track bounces as often as it must).
        int turns = 0;
        while ((p > 1.0 || p < 0.0) && turns < 64) {
            // Mirrors the overshoot at the end it crossed: 2.3 becomes -0.3, then 0.3, and two
            // turns restore the direction.
            p = p > 1.0 ? 2.0 - p : -p;
            direction = Opposite(direction);
            ++turns;
        }
        p = std::clamp(p, 0.0, 1.0);
        ended = turns > 0;
    }
    // Stored directly, since SetPercent would wrap 1.0 to 0 on a closed track and undo a Clamp
    // stop.
    percent_ = p;
    Apply();
    // Called last, so the handler sees the final pose and direction, and this move overwrites
    // nothing it sets.
    if (ended && onEndReached) onEndReached();
}

void SplineFollower::Apply() {
    SplineTrack* t = track_.Get();
    if (!t) return;
    // Must precede facing(), which reads sample_.
    t->Evaluate(percent_, sample_);
    Place(transform(), sample_, facing(), motionOffset, applyPosition, applyRotation);
}

void SplineFollower::Update() {
    if (!follow || !track_) return;
    if (followSpeed != 0.0f) Move(followSpeed * Time::deltaTime());
}

// ---- positioner ----

void SplinePositioner::SetTrack(SplineTrack* track) {
    track_ = track;
    Apply();
}

void SplinePositioner::SetTarget(SplineFollower* target) {
    target_ = target;
    Apply();
}

void SplinePositioner::SetDistance(float d) {
    distance_ = std::isfinite(d) ? d : 0.0f;
    Apply();
}

void SplinePositioner::SetPercent(double p) {
    SplineTrack* t = track_.Get();
    // Lasts only without a target; otherwise Apply replaces it.
    percent_ = t ? t->WrapPercent(p) : std::clamp(p, 0.0, 1.0);
    Apply();
}

double SplinePositioner::percent() const {
    SplineTrack* t = track_.Get();
    SplineFollower* f = target_.Get();
    if (!t || !f) return percent_;
    SplineDirection travel = f->direction;
    // With the target at 0.5 going backward on a track 100 long, Behind by 10 gives 0.6.
    SplineDirection toward = mode == PositionerMode::Ahead ? travel : Opposite(travel);
    return t->Travel(f->percent(), distance_, toward);
}

void SplinePositioner::Apply() {
    SplineTrack* t = track_.Get();
    if (!t) return;
    SplineFollower* f = target_.Get();
    // Stored so that the object keeps its place if the target is later cleared.
    percent_ = percent();
    t->Evaluate(percent_, sample_);
    const bool backward = f && f->direction == SplineDirection::Backward;
    Place(transform(), sample_, backward ? -sample_.forward : sample_.forward, motionOffset, applyPosition,
          applyRotation);
}

void SplinePositioner::Update() {
    Apply();
}

}  // namespace rh
