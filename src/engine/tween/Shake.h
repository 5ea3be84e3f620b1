#pragma once
// A shake of a transform's local position: the object jumps between random offsets around where it stood
// when the shake began (`vibrato` jumps a second, each within `strength` on its axis, the direction of each
// jump turned from the opposite of the previous one by up to `randomness` degrees), fading to nothing when
// `fadeOut` is set, and ends back on its starting point. Offsets come from the seedable random source, so a
// seeded run shakes the same way every time.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace rh {

class Transform;

struct ShakeSettings {
    float duration = 1.0f;
    Vector3 strength{1.0f, 1.0f, 1.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
};

// The tween that runs a shake as an offset handed to `setOffset` at every step (zero at the end, and when
// completed). Its ease applies to the progress through the jumps.
TweenHandle Shake(std::function<void(Vector3)> setOffset, const ShakeSettings& settings);

// The same applied to a transform's local position around where it stood when the shake began. The transform
// must outlive the tween: kill it, completed, when the object goes away (completing puts it back on its point).
// Two shakes of one transform at once drift it: use Shake with an offset of your own then.
TweenHandle ShakeLocalPosition(Transform& transform, const ShakeSettings& settings);

}  // namespace rh
