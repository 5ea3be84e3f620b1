/*
 * Computes easing curves and translates between eases and their authored names. Evaluate settles
 * both ends first, then picks a formula by ease; the power and bounce families share small
 * helpers, while the others are written out in the switch. Out forms mirror the In forms in time
 * and value, and InOut forms join two half-size copies at (0.5, 0.5). Both name lookups scan the
 * same table, so the two directions cannot disagree.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace rh::Easing {
namespace {

constexpr float HALF_PI = Mathf::PI * 0.5f;

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

float InPower(float t, int n) {
    return Power(t, n);
}
float OutPower(float t, int n) {
    return 1.0f - Power(1.0f - t, n);
}
// The factor 2^(n - 1) makes the halves meet: for n = 3 at t = 0.5 the first formula tends to 4 *
// 0.125 = 0.5, and the second gives 1 - 1 * 0.5 = 0.5.
float InOutPower(float t, int n) {
    if (t < 0.5f) return Power(2.0f, n - 1) * Power(t, n);
    return 1.0f - Power(2.0f - 2.0f * t, n) * 0.5f;
}

float OutBounce(float t) {
    // Four parabolic hops of falling height.
    constexpr float k = 7.5625f;
    // k is d squared, so the first parabola reaches 1 at t = 1 / d. Each later hop is centred on
    // its own low point and meets 1 at both edges: the second is centred on 1.5 / d with
    // half-width 0.5 / d, giving 0.25 + 0.75 = 1. Changing one constant alone breaks these joins.
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// Needs one row for each enumerator: an ease without a row cannot be found by name, and Name
// reports it as "Linear". The array size must grow with the rows.
constexpr std::array<std::pair<std::string_view, Ease>, 31> NAMES{{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // The early returns make the ends exact where a formula only comes close: InExpo would give
    // 2^-10 at t = 0. They also keep t strictly inside (0, 1) for the square roots below.
    if (t >= 1.0f) return 1.0f;
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(Mathf::PI * t));
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc: {
            float u = 2.0f * t;
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - u * u));
            // Mirrors the second half onto the first quarter circle: t = 0.75 gives u = 1.5, then
            // 0.5, and a result of about 0.933.
            u = 2.0f - u;
            return 0.5f * (1.0f + std::sqrt(1.0f - u * u));
        }
        case Ease::InElastic: {
            // The sine has a period of 0.3, and the shift leaves it a quarter period (0.075)
            // before zero at t = 1. There it is -1, so the negated product arrives at 1.
            constexpr float w = 2.0f * Mathf::PI / 0.3f;
            return -std::exp2(10.0f * t - 10.0f) * std::sin((t - 1.075f) * w);
        }
        case Ease::OutElastic: {
            constexpr float w = 2.0f * Mathf::PI / 0.3f;
            return std::exp2(-10.0f * t) * std::sin((t - 0.075f) * w) + 1.0f;
        }
        case Ease::InOutElastic: {
            constexpr float w = 2.0f * Mathf::PI / 0.45f;
            // u runs from -1 to 1, so its sign selects the half. At u = 0 the wave is -1 and both
            // formulas give 0.5.
            const float u = 2.0f * t - 1.0f;
            const float wave = std::sin((u - 0.1125f) * w);
            if (u < 0.0f) return -0.5f * std::exp2(10.0f * u) * wave;
            return 0.5f * std::exp2(-10.0f * u) * wave + 1.0f;
        }
        case Ease::InBack:
            // Negative while t < s / (s + 1), which is the pull back before the move. With s =
            // 1.70158, t = 0.4 gives about -0.099.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((s + 1.0f) * u + s);
        }
        case Ease::InOutBack: {
            const float k = s * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * u * u * ((k + 1.0f) * u - k);
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only by a value outside the enumerators; it behaves as Linear.
    return t;
}

bool TryFromName(std::string_view name, Ease& out) {
    for (const auto& [n, e] : NAMES) {
        if (n == name) {
            out = e;
            return true;
        }
    }
    return false;
}

Ease FromName(std::string_view name) {
    // The preset is the fallback, since TryFromName leaves it alone on failure.
    Ease e = Ease::Linear;
    if (!TryFromName(name, e)) Log::Warningf("Unknown ease \"{}\", using Linear", name);
    return e;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view Name(Ease ease) {
    for (const auto& [n, e] : NAMES) {
        if (e == ease) return n;
    }
    return "Linear";
}

}  // namespace rh::Easing
