/*
 * Turns presses, clicks, drags and calls from code into control state, and shows that state on
 * graphics and anchors. Presses, clicks and drags first ask IsInteractable, which climbs the
 * parents; Toggle::SetIsOn and Slider::SetValue do not ask, so code can still set a disabled
 * control. A toggle and its group refer to each other, and SetGroup changes both sides together. A
 * pointer on a slider becomes a fraction, then a value, then anchors, and listeners are called
 * last.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace rh {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyVisualState();
}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    // Drops a held press, so enabling the control again under the same finger does not show it as
    // pressed.
    if (!value) pressed_ = false;
    ApplyVisualState();
}

bool Selectable::IsInteractable() const {
    if (!interactable_ || !gameObject()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (const AlphaGroup* g = AlphaGroup::Of(t->gameObject()); g && g->enabled()) {
            // The group's own flag is tested before ignoreParentGroups: a group that refuses input
            // always counts, while one that allows it and ignores its parents hides a refusing
            // group higher up.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

void Selectable::OnPointerDown(const PointerData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyVisualState();
}

void Selectable::OnPointerUp(const PointerData&) {
    // Not guarded by IsInteractable: a control whose alpha group was switched off during the press
    // must still let go.
    pressed_ = false;
    ApplyVisualState();
}

void Selectable::ApplyVisualState() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    const bool usable = IsInteractable();
    switch (transition) {
        case SelectableTransition::ColorTint: {
            // Disabled wins over pressed, since pressed_ can still be true when a group above
            // stops allowing input.
            const Color c = !usable ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
            g->tint = c * colors.colorMultiplier;
            break;
        }
        case SelectableTransition::SpriteSwap:
            if (auto* image = dynamic_cast<Image*>(g)) {
                image->overrideSprite = !usable    ? spriteState.disabledSprite
                                        : pressed_ ? spriteState.pressedSprite
                                                   : "";
            }
            break;
        case SelectableTransition::None:
        case SelectableTransition::Animation:
            break;
    }
}

void Button::OnPointerClick(const PointerData&) {
    Click();
}

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_) {
        if (t && t->isOn()) out.push_back(t.Get());
    }
    return out;
}

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaving the old group comes first, even when it is the same one, so a toggle is listed only
    // once.
    if (ToggleGroup* old = group_.Get())
        std::erase_if(old->toggles_, [this](const Ref<Toggle>& t) { return t == this; });
    group_ = g;
    if (g) {
        g->toggles_.push_back(this);
        // A toggle that joins while on wins: the others that are on go off, and their listeners
        // are told.
        if (isOn_) {
            for (Toggle* other : g->ActiveToggles()) {
                if (other != this) other->SetIsOn(false);
            }
        }
    }
}

void Toggle::SetIsOn(bool value, bool notify) {
    if (value && group_) {
        // The others go off before this one's flag is set. The inner calls pass false and so skip
        // this block, which keeps the recursion one level deep.
        for (Toggle* other : group_->ActiveToggles()) {
            if (other != this) other->SetIsOn(false, notify);
        }
    }
    const bool changed = value != isOn_;
    isOn_ = value;
    // Done even without a change, so setting the current value again brings the check mark back in
    // step.
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
    if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerData&) {
    if (!IsInteractable()) return;
    // In a group that must keep one on, the toggle that is on stays on.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also works for a reversed range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t, bool notify) {
    SetValue(minValue + (maxValue - minValue) * t, notify);
}

void Slider::SetValue(float v, bool notify) {
    // NaN would pass through the clamp below; either infinity becomes minValue too.
    if (!std::isfinite(v)) v = minValue;
    // std::clamp needs its bounds in order, and minValue may be the larger.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // Picks the one edge that moves. RightToLeft at t = 0.25 sets lo.x to 0.75, so the fill
        // spans 0.75 to 1.
        float& a = horizontal ? (reversed ? lo.x : hi.x) : (reversed ? lo.y : hi.y);
        a = reversed ? 1.0f - t : t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1.0f - t : t;
        if (horizontal) {
            handle->anchorMin = {at, 0};
            handle->anchorMax = {at, 1};
        } else {
            handle->anchorMin = {0, at};
            handle->anchorMax = {1, at};
        }
    }
}

void Slider::SetFromPointer(Vector2 p) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Vector2 local = rt->CanvasToLocal(p);
    const Rect r = rt->LocalRect();
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            // With r.x = -100, a width of 200 and local.x = 50, this gives 0.75, and RightToLeft
            // gives 0.25. A rectangle without size gives 0.
            t = r.width > 0 ? (local.x - r.x) / r.width : 0;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0 ? 1 - (local.x - r.x) / r.width : 0;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0 ? (local.y - r.y) / r.height : 0;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0 ? 1 - (local.y - r.y) / r.height : 0;
            break;
    }
    // A drag past either end holds the value at that end.
    SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace rh
