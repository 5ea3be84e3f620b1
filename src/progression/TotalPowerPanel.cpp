/*
 * Fills in a power change, pulses the new figure and closes itself later. Awake connects SetInfo
 * to the power-change hook, so a report from elsewhere reaches the panel without a direct call.
 * Every SetInfo replaces both the running pulse and the pending close.
 */
#include "progression/TotalPowerPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progression/PowerCalculator.h"

namespace rh {

TotalPowerPanel* TotalPowerPanel::hookOwner_ = nullptr;

void TotalPowerPanel::Awake() {
    BaseUI::Awake();
    if (!installsPowerHook) return;
    Ref<TotalPowerPanel> self(this);
    hookOwner_ = this;
    PowerScreenHooks::showPowerChange = [self](const BigInteger& oldPower, const BigInteger& newPower) {
        if (self) self->SetInfo(oldPower, newPower);
    };
}

void TotalPowerPanel::OnDestroy() {
    closeSequence.Kill();
    pulse_.Kill();
    // If a later panel has taken over the hook, destroying this one must leave that panel's
    // callback in place.
    if (hookOwner_ == this) {
        hookOwner_ = nullptr;
        PowerScreenHooks::showPowerChange = nullptr;
    }
}

void TotalPowerPanel::SetInfo(const BigInteger& totalPower, const BigInteger& newTotalPower) {
    const PowerChangeText text = PowerChangeText::Make(totalPower, newTotalPower);
    if (Text* t = oldPowerTxt.Get()) t->SetText(text.oldPowerTxt);
    if (Text* t = newPowerTxt.Get()) {
        t->SetText(text.newPowerTxt);
        t->color = text.tone == PowerChangeText::Tone::Up     ? upColor
                   : text.tone == PowerChangeText::Tone::Down ? downColor
                                                              : Color::white();
    }
    if (RectTransform* group = newPowerGroup.Get()) {
        // A pulse cut short would leave the group part-grown; each pulse starts from the rest size.
        pulse_.Kill();
        // The tween callback captures this plain pointer, so the tween is linked to the life token
        // of the group.
        Transform* t = &group->transform();
        t->SetLocalScale({1, 1, 1});
        // Two yoyo legs of 0.15 s take the scale from 1 to 1.2 and back, 0.3 s altogether.
        pulse_ = Tween::Value(1.0f, PULSE_SCALE, PULSE_SECONDS,
                              [t](float s) {
                                  t->SetLocalScale({s, s, 1.0f});
                              })
                     .SetLoops(2, LoopType::Yoyo)
                     .SetUpdate(true)
                     .SetLink(group->LifeToken());
    }
    Show();
    // Without this, the wait begun by an earlier change would hide the panel too soon.
    closeSequence.Kill();
    Ref<TotalPowerPanel> self(this);
    closeSequence = Tween::NewSequence().AppendInterval(showTime).AppendCallback([self] {
        if (self) self->Hide();
    });
    closeSequence.SetUpdate(true).SetLink(LifeToken());
}

}  // namespace rh
