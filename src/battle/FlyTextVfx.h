#pragma once
// Floating world-space text (damage, gold and experience over an agent): it rises 3 units while it lives,
// fades out over the second half of its time and faces the player's camera. A pooled Vfx: it returns to its
// pool when its time is up.
#include <string>

#include "engine/core/BigInteger.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "framework/pool/Vfx.h"

namespace rh {

// A world-space label with the game's rich-text marks (inline sprites "<sprite=N>": 1 gold, 2 experience).
struct WorldTextLabel {
    std::string text;
    float fontSize = 6.0f;
    Color color = Color::white();
};

class FlyTextVfx : public Vfx {
public:
    static constexpr float RISE_HEIGHT = 3.0f;

    WorldTextLabel text;
    float originFontSize = 6.0f;
    Color defaultColor = Color::white();

    // `upDir` is not used: the text stands upright, takes its default colour at full alpha, rises, fades
    // and turns to the camera.
    void SetInfo(Vector3 upDir) override;
    // Font size = originFontSize x scale, the content, then the set-up above.
    virtual void SetText(const std::string& content, float scale);
    // "+ 1234 <sprite=1>" in full up to 9999, the short form above.
    virtual void SetGoldText(const BigInteger& value, float scale);
    // "+ 12 <sprite=2>".
    virtual void SetExpText(int value, float scale);
    void SetColor(Color color) { text.color = color; }

private:
    TweenHandle riseTween;
    TweenHandle fadeTween;
};

}  // namespace rh
