#pragma once
// A bar drawn with two sprites in the world (a boss's hit points): the filler's width follows the value,
// optionally tweened, its colour from a gradient or a fixed colour; the bar always faces the camera.
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "framework/tick/SelfDespawnTickableBehaviour.h"

namespace rh {

// A flat sprite in the world: its size and colour.
struct WorldSprite {
    Vector2 size{1.0f, 1.0f};
    Color color = Color::white();
};

// Colour keys at times 0 to 1, blended linearly between them.
struct ColorGradient {
    struct Key {
        float time;
        Color color;
    };
    std::vector<Key> keys;
    Color Evaluate(float t) const;
};

class ProgressBarSprite : public SelfDespawnTickableBehaviour {
public:
    static constexpr float TWEEN_DURATION = 0.2f;

    WorldSprite background;
    WorldSprite filler;
    Vector2 size{1.0f, 0.15f};
    float fillerOffset = 0.0f;
    bool useGradient = false;
    Color color = Color::red();
    ColorGradient gradient;
    float value = 1.0f;
    bool useTween = false;
    float tweenSpeed = 1.0f;
    // Filler width at value 0 and at value 1.
    Vector2 fillerRange{0.0f, 1.0f};
    Vector2 fillerSize{1.0f, 1.0f};

    // value = v (0 for a negative v; above 1 is kept); the filler's width and colour follow.
    void SetValue(float v);
    void OnTickableUpdated(float dt) override;
    int GetId() const override { return TickGroupKey<ProgressBarSprite>(); }

private:
    void ApplyWidth(float width);
    TweenHandle widthTween;
};

}  // namespace rh
