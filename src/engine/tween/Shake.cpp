/*
 * Builds a shake as a list of offsets and plays it back with one tween. Shake draws all its random
 * numbers when called, so steps and repeated loops replay the same list. The list begins and ends
 * with zero, and ShakeLocalPosition adds each offset to a remembered origin, which is how the
 * object returns to its place.
 */
#include "engine/tween/Shake.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace rh {

namespace {

// A unit direction turned from `previous` by up to `randomness` degrees about the up axis, with a random tilt.
Vector3 NextDirection(Vector3 previous, float randomness) {
    const float turn = Random::Range(-randomness, randomness) * Mathf::Deg2Rad;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    Vector3 d{previous.x * c - previous.z * s, previous.y, previous.x * s + previous.z * c};
    // The tilt grows with randomness: 90 degrees allows up to 0.5 either way. It changes the
    // length, so the vector is normalised again below.
    d.y += Random::Range(-1.0f, 1.0f) * (randomness / 180.0f);
    const float m = d.Magnitude();
    return m > 1e-5f ? d / m : Vector3{1.0f, 0.0f, 0.0f};
}

}  // namespace

TweenHandle Shake(std::function<void(Vector3)> setOffset, const ShakeSettings& settings) {
    // At least two jumps, so one random offset always lies between the zero ends. The defaults
    // give 10 jumps and 11 points.
    const int jumps = std::max(2, static_cast<int>(std::lround(settings.vibrato * settings.duration)));
    auto points = std::make_shared<std::vector<Vector3>>();
    points->reserve(jumps + 1);
    points->push_back({});
    Vector3 direction{1.0f, 0.0f, 0.0f};
    for (int i = 1; i < jumps; ++i) {
        direction = NextDirection(-direction, settings.randomness);
        const float fade = settings.fadeOut ? 1.0f - static_cast<float>(i) / jumps : 1.0f;
        points->push_back(Vector3::Scale(direction, settings.strength) * fade);
    }
    points->push_back({});
    return Tween::Value(0.0f, static_cast<float>(jumps), settings.duration,
                        [points, setOffset = std::move(setOffset)](float t) {
                            const int last = static_cast<int>(points->size()) - 1;
                            const float clamped = std::clamp(t, 0.0f, static_cast<float>(last));
                            // The whole part of t picks the segment and the rest blends it: 2.25
                            // is a quarter of the way from point 2 to point 3. The cap keeps i + 1
                            // in range at the end.
                            const int i = std::min(static_cast<int>(clamped), last - 1);
                            setOffset(Vector3::Lerp((*points)[i], (*points)[i + 1], clamped - i));
                        });
}

TweenHandle ShakeLocalPosition(Transform& transform, const ShakeSettings& settings) {
    Transform* target = &transform;
    auto origin = std::make_shared<Vector3>(transform.localPosition());
    auto started = std::make_shared<bool>(false);
    return Shake(
        [target, origin, started](Vector3 offset) {
            // Read on the first step, so a move made during a start delay is respected; later
            // loops keep this origin.
            if (!*started) {
                *origin = target->localPosition();
                *started = true;
            }
            target->SetLocalPosition(*origin + offset);
        },
        settings);
}

}  // namespace rh
