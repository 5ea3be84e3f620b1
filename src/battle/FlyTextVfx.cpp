/*
 * Fills a floating label and animates it with two tweens, one for height and one for alpha. The
 * text setters all end in SetText, which sets the size and content and then calls SetInfo to
 * restart the motion. SetInfo also restores the default colour, so SetColor has an effect only
 * when called after the text is set.
 */
#include "battle/FlyTextVfx.h"

#include "battle/BattleContext.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "framework/utils/NumberConverter.h"

namespace rh {

void FlyTextVfx::SetText(const std::string& content, float scale) {
    // Computed from the original size, so scales do not pile up on a reused copy.
    text.fontSize = originFontSize * scale;
    text.text = content;
    SetInfo(Vector3::up());
}

void FlyTextVfx::SetGoldText(const BigInteger& value, float scale) {
    if (value > 9999) {
        SetText("+ " + NumberConverter::ToStringN0(value, NumberLengthType::Short) + " <sprite=1>", scale);
    } else {
        SetText("+ " + value.ToString() + " <sprite=1>", scale);
    }
}

void FlyTextVfx::SetExpText(int value, float scale) {
    SetText("+ " + std::to_string(value) + " <sprite=2>", scale);
}

void FlyTextVfx::SetInfo(Vector3 /*upDir*/) {
    Vfx::SetInfo(Vector3::up());
    text.color = defaultColor;
    text.color.a = 1.0f;

    // A copy taken again from the pool must not be moved by the tweens of its last use.
    riseTween.Kill();
    fadeTween.Kill();
    const float duration = waitToStopTime;
    rh::Transform* t = &transform();
    const float endHeight = t->position().y + RISE_HEIGHT;
    riseTween = Tween::To([t] { return t->position().y; },
                          [t](float y) {
                              Vector3 p = t->position();
                              p.y = y;
                              t->SetPosition(p);
                          },
                          endHeight, duration)
                    .SetLink(LifeToken());
    // With a time of 2 seconds the text stays opaque for 1 second, then fades over the other.
    fadeTween = Tween::To([this] { return text.color.a; }, [this](float a) { text.color.a = a; }, 0.0f, duration * 0.5f)
                    .SetDelay(duration * 0.5f)
                    .SetLink(LifeToken());

    Vector3 cameraForward;
    if (BattleContext::GetCameraForward(cameraForward)) transform().SetForward(cameraForward);
}

}  // namespace rh
