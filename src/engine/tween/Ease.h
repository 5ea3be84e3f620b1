#pragma once
// Named easing functions: they map the normalised time of a tween (0 at the start, 1 at the end) to its
// normalised progress. Back eases overshoot (the amount is settable); elastic and bounce eases oscillate.
#include <string_view>

namespace rh {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace Easing {

// How far the back eases swing past their ends by default (about 10 % of the change).
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// Progress at normalised time t. t is clamped to [0, 1]; every ease gives exactly 0 at t = 0 and 1 at t = 1.
// `overshoot` is used by the back eases only.
float Evaluate(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);

// The ease of an authored name ("OutBack", "InOutSine", ...). An unknown name gives Linear and a warning.
Ease FromName(std::string_view name);
// False (and `out` untouched) for an unknown name; no log.
bool TryFromName(std::string_view name, Ease& out);
// The authored name of an ease ("OutBack").
std::string_view Name(Ease ease);

}  // namespace Easing
}  // namespace rh
