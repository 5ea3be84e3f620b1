/*
 * Samples a piecewise cubic curve from keys held in one vector. That vector stays sorted by time:
 * the constructors filter and sort, AddKey inserts in place, and Evaluate's binary search depends
 * on the order. The factories only choose tangents and go through the same constructor.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace rh {
namespace {

// Tangents are not looked at: a non-finite one passes here and is handled in Evaluate.
bool IsUsable(const Keyframe& k) {
    if (std::isfinite(k.time) && std::isfinite(k.value)) return true;
    Log::Warningf("AnimationCurve: key ({}, {}) is not a number and is dropped", k.time, k.value);
    return false;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    keys_.reserve(keys.size());
    for (const Keyframe& k : keys) {
        if (IsUsable(k)) keys_.push_back(k);
    }
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; slope 0 then leaves a step, v0 up to t0 and v1 after it.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!IsUsable(key)) return -1;
    // A key goes behind those of equal time, matching the stable sort in the constructor.
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN holds the first key too
    if (time >= keys_.back().time) return keys_.back().value;

    // First key strictly after `time`; the segment is [i - 1, i].
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    const float dt = b.time - a.time;
    if (!(dt > 0.0f)) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

    // Tangents are slopes per unit of time, hence the factor dt below. Keys (0, 0) and (2, 10)
    // with slopes 5 give at time 1: s = 0.5 and 1.25 + 5 - 1.25 = 5.
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace rh
