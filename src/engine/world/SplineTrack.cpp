/*
 * Maps a percent of a track's length to a world-space frame through an arc length table built on
 * demand. Setters only mark the table stale; queries that need it call EnsureTable first, so even
 * const calls may write the mutable members. Evaluate goes from percent to local distance, through
 * LocalDistanceToU to a curve parameter, through EvaluateLocal to a local point and tangent, and
 * then to world space. The table is in local space, so moving or scaling the object needs no
 * rebuild.
 */
#include "engine/world/SplineTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rh {

void SplineTrack::SetPoints(std::vector<Vector3> points, bool closed) {
    if (points.size() < 2) {
        Log::Warningf("Track '{}' has {} point(s); it needs two to have a length", gameObject()->name(), points.size());
    }
    points_ = std::move(points);
    closed_ = closed;
    Invalidate();
}

void SplineTrack::SetClosed(bool closed) {
    if (closed_ == closed) return;
    closed_ = closed;
    Invalidate();
}

void SplineTrack::SetType(SplineType type) {
    if (type_ == type) return;
    type_ = type;
    Invalidate();
}

void SplineTrack::SetSamplesPerSegment(int samples) {
    // At least 1, because table indices are divided by this number.
    samples = std::clamp(samples, 1, 1024);
    if (samples == samplesPerSegment_) return;
    samplesPerSegment_ = samples;
    Invalidate();
}

void SplineTrack::Invalidate() {
    // Changes to closing and sampling raise the version too.
    ++version_;
    tableValid_ = false;
}

int SplineTrack::segmentCount() const {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    // Closing adds the segment from last to first: four points give 4 segments instead of 3.
    return closed_ ? n : n - 1;
}

// Needs at least two points. Callers reach it only through EvaluateLocal, which they use once
// segmentCount is known to be above zero.
Vector3 SplineTrack::Point(int i) const {
    const int n = static_cast<int>(points_.size());
    // The second modulo is needed because % keeps the sign: with four points, -1 becomes 3.
    if (closed_) return points_[static_cast<size_t>(((i % n) + n) % n)];
    // Past the ends of an open track the curve continues straight.
    if (i < 0) return points_[0] * 2.0f - points_[1];
    // With the last two points at 0 and 10, the point beyond them is 20.
    if (i >= n) return points_[static_cast<size_t>(n - 1)] * 2.0f - points_[static_cast<size_t>(n - 2)];
    return points_[static_cast<size_t>(i)];
}

SplineTrack::Local SplineTrack::EvaluateLocal(double u) const {
    const int segments = segmentCount();
    int seg = static_cast<int>(std::floor(u));
    // The end of the track has u equal to the segment count; with three segments, u = 3 becomes
    // segment 2 at t = 1.
    seg = std::clamp(seg, 0, segments - 1);
    const float t = static_cast<float>(std::clamp(u - seg, 0.0, 1.0));
    const Vector3 p1 = Point(seg), p2 = Point(seg + 1);
    if (type_ == SplineType::Linear) return {Vector3::LerpUnclamped(p1, p2, t), p2 - p1};
    const Vector3 p0 = Point(seg - 1), p3 = Point(seg + 2);
    // Uniform Catmull-Rom: passes through p1 at t = 0 and p2 at t = 1.
    const Vector3 c1 = p2 - p0;
    // c1 to c3 are twice the cubic's coefficients, hence the final 0.5 on both the position and
    // its derivative.
    const Vector3 c2 = p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3;
    const Vector3 c3 = p1 * 3.0f - p0 - p2 * 3.0f + p3;
    const float t2 = t * t;
    Vector3 pos = (p1 * 2.0f + c1 * t + c2 * t2 + c3 * (t2 * t)) * 0.5f;
    Vector3 tan = (c1 + c2 * (2.0f * t) + c3 * (3.0f * t2)) * 0.5f;
    // Repeated control points can make the derivative vanish; the chord then gives the direction.
    if (tan.SqrMagnitude() < 1e-12f) tan = p2 - p1;
    return {pos, tan};
}

void SplineTrack::EnsureTable() const {
    if (tableValid_) return;
    // Set before the early return, so a track without segments counts as built, with an empty
    // table that queries test for.
    tableValid_ = true;
    cumulative_.clear();
    samples_.clear();
    const int segments = segmentCount();
    if (segments == 0) return;
    // Two segments of 16 samples make 32 steps and 33 entries, as both ends are included.
    const int total = segments * samplesPerSegment_;
    cumulative_.reserve(static_cast<size_t>(total) + 1);
    samples_.reserve(static_cast<size_t>(total) + 1);
    double acc = 0.0;
    for (int i = 0; i <= total; ++i) {
        Vector3 p = EvaluateLocal(static_cast<double>(i) / samplesPerSegment_).position;
        // Sums straight chords, so the length falls slightly short on curves; more samples bring
        // it closer.
        if (i > 0) acc += Vector3::Distance(p, samples_.back());
        samples_.push_back(p);
        cumulative_.push_back(static_cast<float>(acc));
    }
}

float SplineTrack::WorldScale() const {
    // A mirrored object has a negative scale, but the length must stay positive.
    return std::fabs(transform().lossyScale().x);
}

float SplineTrack::length() const {
    EnsureTable();
    return cumulative_.empty() ? 0.0f : cumulative_.back() * WorldScale();
}

double SplineTrack::WrapPercent(double percent) const {
    if (!std::isfinite(percent)) return 0.0;
    // On a closed track 1.0 becomes 0, the same point, and -0.25 becomes 0.75.
    if (closed_) return percent - std::floor(percent);
    return std::clamp(percent, 0.0, 1.0);
}

double SplineTrack::LocalDistanceToU(double distance) const {
    const size_t n = cumulative_.size();
    if (n < 2) return 0.0;
    // Finds the first entry beyond the distance; the step containing it starts one entry earlier.
    // With entries 0, 2, 5 and distance 3, k is 1 and f is 1/3, so 16 samples per segment give u =
    // 1.333 / 16, about 0.083.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), static_cast<float>(distance));
    size_t k = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
    if (k >= n - 1) return static_cast<double>(n - 1) / samplesPerSegment_;
    const double span = cumulative_[k + 1] - cumulative_[k];
    const double f = span > 0.0 ? std::clamp((distance - cumulative_[k]) / span, 0.0, 1.0) : 0.0;
    return (static_cast<double>(k) + f) / samplesPerSegment_;
}

void SplineTrack::Evaluate(double percent, SplineSample& out) const {
    EnsureTable();
    const Transform& t = transform();
    const double p = WrapPercent(percent);
    out.percent = p;
    Vector3 up = t.up();
    if (cumulative_.empty()) {
        out.position = points_.empty() ? t.position() : t.TransformPoint(points_.front());
        out.forward = t.forward();
    } else {
        // The percent is a share of the local length, so world scale cancels out and is not
        // applied here.
        Local l = EvaluateLocal(LocalDistanceToU(p * cumulative_.back()));
        out.position = t.TransformPoint(l.position);
        out.forward = t.TransformDirection(l.tangent).Normalized();
        // The tangent is still zero when neighbouring points coincide.
        if (out.forward.SqrMagnitude() == 0.0f) out.forward = t.forward();
    }
    Vector3 right = Vector3::Cross(up, out.forward);
    // Where the track runs parallel to the object's up axis the cross product vanishes, so the
    // object's right axis stands in.
    if (right.SqrMagnitude() < 1e-10f) right = t.right();
    out.right = right.Normalized();
    // Recomputed from the other two axes, so that up is square to forward on slopes.
    out.up = Vector3::Cross(out.forward, out.right).Normalized();
}

SplineSample SplineTrack::Evaluate(double percent) const {
    SplineSample s;
    Evaluate(percent, s);
    return s;
}

Vector3 SplineTrack::EvaluatePosition(double percent) const {
    EnsureTable();
    const Transform& t = transform();
    if (cumulative_.empty()) return points_.empty() ? t.position() : t.TransformPoint(points_.front());
    return t.TransformPoint(EvaluateLocal(LocalDistanceToU(WrapPercent(percent) * cumulative_.back())).position);
}

double SplineTrack::DistanceToPercent(float distance) const {
    const float len = length();
    if (len <= 0.0f) return 0.0;
    return WrapPercent(static_cast<double>(distance) / len);
}

double SplineTrack::Travel(double percent, float distance, SplineDirection direction) const {
    const float len = length();
    if (len <= 0.0f || !std::isfinite(distance)) return WrapPercent(percent);
    const double step = static_cast<double>(distance) / len;
    // The start is wrapped before the step: on an open track 100 long, 10 backward from 1.4 gives
    // 0.9, not 1.0.
    return WrapPercent(WrapPercent(percent) + (direction == SplineDirection::Forward ? step : -step));
}

double SplineTrack::Project(Vector3 worldPoint) const {
    EnsureTable();
    if (samples_.size() < 2 || cumulative_.back() <= 0.0f) return 0.0;
    // The samples are local, so converting the one query point avoids transforming each sample;
    // nearness is judged in local space.
    const Vector3 p = transform().InverseTransformPoint(worldPoint);
    double bestDistance = 0.0;
    float best = INFINITY;
    for (size_t i = 0; i + 1 < samples_.size(); ++i) {
        const Vector3 a = samples_[i], b = samples_[i + 1];
        const Vector3 ab = b - a;
        const float len2 = ab.SqrMagnitude();
        // The nearest point on this chord, held between its ends; a chord of no length uses its
        // start.
        const float f = len2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
        const float d = (a + ab * f - p).SqrMagnitude();
        // The strict comparison keeps the earliest of equally near points.
        if (d < best) {
            best = d;
            bestDistance = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * f;
        }
    }
    return WrapPercent(bestDistance / cumulative_.back());
}

void SplineTrack::GetPolyline(std::vector<Vector3>& out) const {
    EnsureTable();
    out.clear();
    const Transform& t = transform();
    for (const Vector3& s : samples_)
        out.push_back(t.TransformPoint(s));
}

}  // namespace rh
