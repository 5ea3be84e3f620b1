/*
 * Shows short messages that float upwards, fade and return to a pool. ToopTipPanel sets up the
 * template and the pool in Start and puts itself behind ScreenHooks::showTooltip, through which a
 * message can reach it. Each message takes an object from the pool and gives it a pool to return
 * to, a place and a text. FloatTextTooltip then runs itself on tweens started when it is enabled,
 * and its last fade ends in SelfDespawn.
 */
#include "shell/ToopTipPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/pool/FastPool.h"
#include "shell/ScreenHooks.h"

namespace rh {

namespace {

// The Ref in the lambdas makes the tween harmless once the graphic is gone, and the target lets
// OnDisable cancel it. The starting alpha is read from the graphic itself, so one helper fades
// both in and out.
TweenHandle FadeGraphic(Graphic* graphic, float alpha, float seconds, const void* target,
                        const std::weak_ptr<void>& link) {
    Ref<Graphic> ref(graphic);
    return Tween::To([ref] { return ref ? ref->color.a : 0.0f; },
                     [ref](float a) {
                         if (ref) ref->color.a = a;
                     },
                     alpha, seconds)
        .SetEase(Ease::Linear)
        .SetTarget(target)
        .SetLink(link);
}

}  // namespace

void FloatTextTooltip::OnEnable() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // A reused object still has the height of its last flight, so it is put back before the rise
    // from -585 to -305.
    rect->anchoredPosition = {0.0f, START_HEIGHT};
    const std::weak_ptr<void> link = LifeToken();
    if (thisImage) FadeGraphic(thisImage.Get(), BACKGROUND_ALPHA, FADE_SECONDS, this, link);
    if (detailText) FadeGraphic(detailText.Get(), 1.0f, FADE_SECONDS, this, link);
    Ref<RectTransform> ref(rect);
    Tween::To([ref] { return ref ? ref->anchoredPosition.y : 0.0f; },
              [ref](float y) {
                  if (ref) ref->anchoredPosition.y = y;
              },
              START_HEIGHT + RISE, RISE_SECONDS)
        .SetEase(Ease::OutCubic)
        .SetTarget(this)
        .SetLink(link);
    Ref<FloatTextTooltip> self(this);
    // With the defaults the fade out starts at 2.0 - 0.3 = 1.7 s and ends at 2.0 s. This needs a
    // duration longer than FADE_SECONDS.
    Tween::DelayedCall(duration - FADE_SECONDS,
                       [self] {
                           if (self) self->FadeOut();
                       })
        .SetTarget(this)
        .SetLink(link);
}

void FloatTextTooltip::OnDisable() {
    // Every tween and the delayed call carry this object as target, so a pending FadeOut cannot
    // reach into the next use of a pooled tooltip.
    Tween::Kill(this);
}

void FloatTextTooltip::FadeOut() {
    const std::weak_ptr<void> link = LifeToken();
    if (detailText) FadeGraphic(detailText.Get(), 0.0f, FADE_SECONDS, this, link);
    Ref<FloatTextTooltip> self(this);
    // The background's fade decides when the object goes back. Without a background there is no
    // fade to wait for, so it goes back at once.
    if (!thisImage) {
        SelfDespawn();
        return;
    }
    FadeGraphic(thisImage.Get(), 0.0f, FADE_SECONDS, this, link).OnComplete([self] {
        if (self) self->SelfDespawn();
    });
}

const Prefab* ToopTipPanel::RegisterTemplate() {
    if (const Prefab* existing = Resources::Load(TEMPLATE)) return existing;
    Resources::Register(TEMPLATE, [](GameObject& go) {
        auto* rect = go.AddComponent<RectTransform>();
        rect->Place({0.5f, 0.5f}, {900, 110});
        auto* image = go.AddComponent<Image>();
        // Box and label start with alpha 0 so that the first fade in begins from invisible;
        // neither takes clicks meant for what lies below.
        image->color = Color(0, 0, 0, 0);
        image->raycastTarget = false;
        RectTransform* label = RectTransform::CreateUnder("DetailText", &go.transform());
        label->Stretch();
        auto* text = label->gameObject()->AddComponent<Text>();
        text->fontSize = 40;
        text->color = Color(1, 1, 1, 0);
        text->raycastTarget = false;
        auto* tooltip = go.AddComponent<FloatTextTooltip>();
        tooltip->thisImage = image;
        tooltip->detailText = text;
    });
    return Resources::Load(TEMPLATE);
}

void ToopTipPanel::Start() {
    BaseUI::Start();
    pool_ = std::make_shared<FastPool>(RegisterTemplate(), &transform(), true, PRELOAD, 0);
    Ref<ToopTipPanel> self(this);
    ScreenHooks::showTooltip = [self](const std::string& text) {
        if (self) {
            self->ShowTooltip(text);
        } else {
            Log::Infof("Tooltip: {}", text);
        }
    };
}

void ToopTipPanel::OnDestroy() {
    // The hook goes first, so no message arrives while the pool is being released.
    ScreenHooks::showTooltip = nullptr;
    pool_.reset();
}

void ToopTipPanel::ShowTooltip(const std::string& text) {
    if (!pool_) {
        Log::Infof("Tooltip: {}", text);
        return;
    }
    FloatTextTooltip* tooltip = nullptr;
    if (GameObject* go = pool_->FastInstantiate({}, Quaternion::identity(), &transform())) {
        tooltip = go->GetComponent<FloatTextTooltip>();
    }
    if (!tooltip) {
        Log::Errorf("Tooltip template has no floating text; not shown: {}", text);
        return;
    }
    tooltip->SetPool(pool_.get());
    if (RectTransform* rect = tooltip->GetComponent<RectTransform>()) {
        // The rise writes only y, so the x taken from the authored place stays for the whole
        // flight.
        if (const RectTransform* place = floatTextFullWagon.Get()) rect->anchoredPosition = place->anchoredPosition;
    }
    if (tooltip->detailText) tooltip->detailText->SetText(text);
}

int ToopTipPanel::FloatingCount() const {
    int count = 0;
    std::vector<FloatTextTooltip*> tooltips;
    gameObject()->GetComponentsInChildren<FloatTextTooltip>(tooltips, false);
    for (FloatTextTooltip* t : tooltips) {
        if (t->gameObject()->activeInHierarchy()) ++count;
    }
    return count;
}

}  // namespace rh
