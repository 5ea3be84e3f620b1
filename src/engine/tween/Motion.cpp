/*
 * Places a point on a hopping line or a smooth curve, and wraps both in tweens. JumpPoint and
 * CatmullRomPoint are pure functions of a progress; Jump and Path run a value tween from 0 to 1
 * and pass each step's result to the setter. Since the point functions clamp progress, an
 * overshooting ease rests at the ends instead of going past them.
 */
#include "engine/tween/Motion.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"

namespace rh::motion {

namespace {

// Infinities count as 0 too, not only NaN, so positive infinity lands at the start.
float Progress(float p) {
    return std::isfinite(p) ? Mathf::Clamp01(p) : 0.0f;
}

}  // namespace

Vector3 JumpPoint(Vector3 from, Vector3 to, Vector3 lift, int jumps, float p) {
    p = Progress(p);
    const int hops = std::max(1, jumps);
    const float along = p * static_cast<float>(hops);
    // Where in its own hop the point is: the last hop ends exactly at 1.
    const float u = p >= 1.0f ? 1.0f : along - std::floor(along);
    // Peaks at 1 for u = 0.5. With two hops, p = 0.25 gives along = 0.5 and the full lift; p = 0.5
    // gives u = 0, back on the line.
    const float arc = 4.0f * u * (1.0f - u);
    return Vector3::LerpUnclamped(from, to, p) + lift * arc;
}

Vector3 CatmullRomPoint(std::span<const Vector3> points, float p) {
    if (points.empty()) return Vector3::zero();
    const size_t n = points.size();
    if (n == 1) return points[0];
    p = Progress(p);
    const size_t segments = n - 1;
    const float scaled = p * static_cast<float>(segments);
    // The cap matters at p = 1: with four points scaled is 3, i stays 2 and t becomes 1, so
    // points[i + 1] is still the last point.
    const size_t i = std::min(segments - 1, static_cast<size_t>(scaled));
    const float t = scaled - static_cast<float>(i);
    // The ends are repeated, so that the curve starts and ends on them.
    const Vector3 p0 = points[i == 0 ? 0 : i - 1];
    const Vector3 p1 = points[i];
    const Vector3 p2 = points[i + 1];
    const Vector3 p3 = points[std::min(n - 1, i + 2)];
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

TweenHandle Jump(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, Vector3 lift,
                 int jumps, float duration) {
    if (!getter || !setter) {
        Log::Warning("motion::Jump: no position to move");
        return {};
    }
    // The start is read on the first step, when the tween starts, as with any tween to an end value.
    struct State {
        bool started = false;
        Vector3 from;
    };
    // Shared, so copies of the callback use one start. Reading the getter at each step would
    // instead pick up positions the setter has already moved.
    auto state = std::make_shared<State>();
    return Tween::Value(0.0f, 1.0f, duration,
                        [state, getter = std::move(getter), setter = std::move(setter), end, lift, jumps](float p) {
                            if (!state->started) {
                                state->started = true;
                                state->from = getter();
                            }
                            setter(JumpPoint(state->from, end, lift, jumps, p));
                        });
}

TweenHandle Path(std::function<void(Vector3)> setter, std::vector<Vector3> points, float duration) {
    if (!setter || points.empty()) {
        Log::Warning("motion::Path: no points or nothing to move");
        return {};
    }
    // The closure owns the points, so the caller's vector need not outlive the call.
    return Tween::Value(0.0f, 1.0f, duration, [setter = std::move(setter), points = std::move(points)](float p) {
        setter(CatmullRomPoint(points, p));
    });
}

}  // namespace rh::motion
