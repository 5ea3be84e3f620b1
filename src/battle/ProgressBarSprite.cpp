/*
 * Turns a value into the filler's width and colour. The width goes through ApplyWidth, directly or
 * in tween steps, and each tick turns the bar along the camera's forward direction.
 */
#include "battle/ProgressBarSprite.h"

#include "battle/BattleContext.h"
#include "engine/core/GameObject.h"

namespace rh {

// Keys must be in rising time order. With keys at 0.2 and 0.6, t = 0.3 blends a quarter of the
// way.
Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            return Color::Lerp(a.color, b.color, span > 0.0f ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

void ProgressBarSprite::SetValue(float v) {
    value = v < 0.0f ? 0.0f : v;
    const float width = fillerRange.x + (fillerRange.y - fillerRange.x) * value;
    // An older tween would keep overwriting the new width.
    widthTween.Kill();
    if (useTween) {
        widthTween =
            Tween::To([this] { return fillerSize.x; }, [this](float w) { ApplyWidth(w); }, width, TWEEN_DURATION)
                .SetLink(LifeToken());
    } else {
        ApplyWidth(width);
    }
    // The colour jumps at once, even while the width is tweened.
    filler.color = useGradient ? gradient.Evaluate(value) : color;
}

void ProgressBarSprite::ApplyWidth(float width) {
    fillerSize.x = width;
    filler.size = fillerSize;
}

void ProgressBarSprite::OnTickableUpdated(float /*dt*/) {
    Vector3 cameraForward;
    if (BattleContext::GetCameraForward(cameraForward)) transform().SetForward(cameraForward);
}

}  // namespace rh
