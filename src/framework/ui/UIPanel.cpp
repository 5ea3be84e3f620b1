/*
 * Adds start-up behaviour and a borrowed dimming background to an animated element, and builds
 * those backgrounds. SetupElement decides whether the panel starts hidden, animates in or stays
 * up. CheckShowBackground takes a background from the manager and keeps it in bg until
 * CheckHideBackground gives it back. Build assembles each background in code, with a default fade
 * or the animations of an existing one.
 */
#include "framework/ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/IUiManager.h"

namespace rh {

void UIPanel::SetupElement() {
    if (animateAtStart) {
        // Show does nothing on an element that counts as visible, so the panel is hidden first.
        Hide(true);
        Ref<UIPanel> self(this);
        Tween::DelayedCall(
            waitDelay(),
            [self] {
                if (self) self->Show(false);
            },
            true)
            .SetLink(LifeToken());
    } else if (startHidden) {
        Hide(true);
    } else {
        // A panel that starts visible does not go through a show, so it takes its background here.
        CheckShowBackground(true);
    }
}

void UIPanel::CheckShowBackground(bool instantAction) {
    // A panel holds one background at a time; without the bg test a second call would take another
    // from the pool.
    if (!useBackground || bg) return;
    IUiManager* manager = Manager();
    if (!manager) {
        Log::Error("Cannot find UiManager");
        return;
    }
    UIBackground* b = manager->GetBackgroundPanel();
    // No background to be had (none authored): the panel shows without dimming.
    if (!b) return;
    bg = b;
    // The background sits just behind the panel: a canvas at order 10 puts it at 9, and a panel
    // without a canvas puts it at -1.
    const int order = canvas() ? canvas()->sortingOrder - 1 : -1;
    if (newColorBackground)
        b->SetInfo(order, backgroundColor);
    else
        b->SetInfo(order);
    if (UIElement* e = b->uiElement.Get()) e->Show(instantAction);
}

void UIPanel::CheckHideBackground(bool instantAction) {
    if (!useBackground || !bg) return;
    IUiManager* manager = Manager();
    if (!manager) {
        Log::Error("Cannot find UiManager");
        return;
    }
    manager->HideBackgroundPanel(bg.Get(), instantAction);
    // Unless bg is cleared, the next CheckShowBackground would return early and the panel would
    // show without dimming.
    bg.Reset();
}

void UIBackground::Resolve() {
    // The colour is read once, before SetInfo can tint the image, so defaultColor stays the
    // original one.
    if (resolved_) return;
    resolved_ = true;
    if (!uiElement) uiElement = GetComponent<UIElement>();
    if (!canvas) canvas = GetComponent<Canvas>();
    if (!bgImg) bgImg = GetComponent<Image>();
    if (Image* img = bgImg.Get()) defaultColor = img->color;
}

void UIBackground::SetInfo(int order) {
    Resolve();
    if (Canvas* c = canvas.Get()) c->sortingOrder = order;
    // A pooled background may still carry the last panel's colour.
    if (Image* img = bgImg.Get()) img->color = defaultColor;
}

void UIBackground::SetInfo(int order, Color color) {
    Resolve();
    if (Canvas* c = canvas.Get()) c->sortingOrder = order;
    if (Image* img = bgImg.Get()) img->color = color;
}

namespace {
UIBackground* Build(Transform* parent, Color color, std::string name, const UIElement* animationsOf) {
    RectTransform* rect = RectTransform::CreateUnder(std::move(name), parent);
    rect->Stretch();
    GameObject* go = rect->gameObject();
    go->AddComponent<Image>()->color = color;
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    go->AddComponent<TouchReceiver>();
    go->AddComponent<AlphaGroup>();
    // The element is set up (and takes its animations) as it wakes, so it is added inactive first.
    go->SetActive(false);
    UIElement* element = go->AddComponent<UIElement>();
    if (animationsOf) {
        element->inAnimations = animationsOf->inAnimations;
        element->outAnimations = animationsOf->outAnimations;
    } else {
        element->inAnimations.fade = {};
        element->inAnimations.fade.enabled = true;
        element->inAnimations.fade.duration = 0.2f;
        element->inAnimations.fade.alpha = 0;
        // The copied alpha of 0 serves both ways: 0 to 1 on show and 1 to 0 on hide, each in 0.2
        // seconds.
        element->outAnimations.fade = element->inAnimations.fade;
    }
    element->disableWhenHidden = false;
    go->AddComponent<UIBackground>();
    go->SetActive(true);
    return go->GetComponent<UIBackground>();
}
}  // namespace

UIBackground* UIBackground::Create(Transform* parent, Color color, std::string name) {
    return Build(parent, color, std::move(name), nullptr);
}

UIBackground* UIBackground::CopyOf(UIBackground& original, Transform* parent) {
    original.Resolve();
    // The copy takes the default colour, not a tint the original may be showing.
    return Build(parent, original.defaultColor, original.gameObject()->name(), original.uiElement.Get());
}

}  // namespace rh
