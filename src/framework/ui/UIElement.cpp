/*
 * Animates an interface element in and out around a rest pose. Setup gathers the components and
 * records that pose once; Show and Hide call it themselves, so they also work before Awake. Each
 * of them cuts off the opposite sequence, flips isVisible at once and lets PlayParts run the
 * enabled move, rotate, scale and fade parts. A hide ends in FinishHide, which turns off the
 * canvas and touch receiver, so visibility changes before the motion is over.
 */
#include "framework/ui/UIElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/IUiManager.h"

namespace rh {

namespace {
template <class T>
T* GetOrAdd(GameObject* go) {
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
}

// The part gives the duration and easing, while the caller gives the end values because they swap
// between in and out. The part's start delay is applied in PlayParts, by where the tween is
// inserted.
template <class T>
TweenHandle PartTween(const AnimPart& part, T from, T to, std::function<void(T)> set) {
    TweenHandle t = Tween::Value(from, to, part.duration, std::move(set));
    if (part.easeType == EaseType::AnimationCurve)
        t.SetEase(part.curve);
    else
        t.SetEase(part.ease);
    return t;
}
}  // namespace

RectTransform* UIElement::rectTransform() {
    return GetOrAdd<RectTransform>(gameObject());
}

void UIElement::Awake() {
    Setup();
}

void UIElement::Start() {
    SetupElement();
}

void UIElement::OnDestroy() {
    showSeq_.Kill();
    hideSeq_.Kill();
}

void UIElement::Setup() {
    // A second run could record a pose from the middle of an animation as the rest pose.
    if (setUp_) return;
    setUp_ = true;
    GameObject* go = gameObject();
    RectTransform* rect = rectTransform();
    canvas_ = GetOrAdd<Canvas>(go);
    receiver_ = GetOrAdd<TouchReceiver>(go);
    alphaGroup_ = GetOrAdd<AlphaGroup>(go);
    // The search starts at the parent and stops at the nearest manager, so one on this same object
    // is not considered.
    for (Transform* t = transform().parent(); t && !UIManager; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (auto* m = dynamic_cast<IUiManager*>(c.get())) {
                UIManager = m;
                // The interface pointer alone cannot tell when the manager is destroyed. This
                // reference to the same component can, and Manager() tests it.
                managerOwner_ = c.get();
                break;
            }
        }
    }
    if (loadInAnimationsPresetAtRuntime) {
        // When the preset is not found, the animations already set on the element stay in use.
        if (auto a = AnimPresets::Find(inAnimationsPresetCategoryName, inAnimationsPresetName))
            inAnimations = *a;
        else
            Log::Errorf("[UI] [{}] No animation preset {}/{}", go->name(), inAnimationsPresetCategoryName,
                        inAnimationsPresetName);
    }
    if (loadOutAnimationsPresetAtRuntime) {
        if (auto a = AnimPresets::Find(outAnimationsPresetCategoryName, outAnimationsPresetName))
            outAnimations = *a;
        else
            Log::Errorf("[UI] [{}] No animation preset {}/{}", go->name(), outAnimationsPresetCategoryName,
                        outAnimationsPresetName);
    }
    startPosition_ = useCustomStartAnchoredPosition ? customStartAnchoredPosition : rect->anchoredPosition3D();
    startRotation_ = transform().localEulerAngles();
    startScale_ = transform().localScale();
    startAlpha_ = 1.0f;
    // Read after the preset is loaded, so they match it. They are not refreshed if inAnimations is
    // changed later.
    waitDelay_ = inAnimations.StartDelay();
    waitDuration_ = inAnimations.TotalDuration();
    // An element made active is on screen.
    isVisible = go->activeSelf();
    if (disableGraphicRaycaster) receiver_->SetEnabled(false);
}

void UIElement::PutAtRest() {
    rectTransform()->SetAnchoredPosition3D(startPosition_);
    transform().SetLocalEulerAngles(startRotation_);
    transform().SetLocalScale(startScale_);
    if (AlphaGroup* g = alphaGroup_.Get()) g->alpha = startAlpha_;
}

void UIElement::SetCanvasOn(bool on) {
    // An element that keeps its canvas on when hidden still loses its touch receiver, so it can be
    // drawn without taking touches.
    if (Canvas* c = canvas_.Get()) c->SetEnabled(on || dontDisableCanvasWhenHidden);
    if (TouchReceiver* r = receiver_.Get()) r->SetEnabled(on && !disableGraphicRaycaster);
}

// Works out both ends of each part, places the element at one of them and, unless instant, fills
// seq with tweens to the other. An instant call leaves seq untouched.
void UIElement::PlayParts(const Anim& anim, bool in, bool instant, Sequence& seq) {
    RectTransform* rect = rectTransform();
    const Vector3 movePoint = Anim::MovePoint(anim.move.moveDirection, anim.move.customPosition,
                                              {CANVAS_WIDTH, CANVAS_HEIGHT}, rect->Size(), rect->pivot, startPosition_);
    // Each part runs between its own value and the rest pose: in from the value, out to it.
    struct Ends {
        Vector3 position[2], rotation[2], scale[2];
        float alpha[2];
    } e{};
    // Index 0 is the start and 1 the end. With a fade value of 0 and a rest alpha of 1, showing
    // gives {0, 1} and hiding {1, 0}.
    auto order = [in](auto value, auto rest, auto* out) {
        out[0] = in ? value : rest;
        out[1] = in ? rest : value;
    };
    order(movePoint, startPosition_, e.position);
    order(anim.rotate.rotation, startRotation_, e.rotation);
    order(anim.scale.scale, startScale_, e.scale);
    order(anim.fade.alpha, startAlpha_, e.alpha);

    // The setters outlive this call inside the tweens, so they hold a reference they can test
    // instead of a bare pointer.
    Ref<UIElement> self(this);
    auto setPosition = [self](Vector3 v) {
        if (self) self->rectTransform()->SetAnchoredPosition3D(v);
    };
    auto setRotation = [self](Vector3 v) {
        if (self) self->transform().SetLocalEulerAngles(v);
    };
    auto setScale = [self](Vector3 v) {
        if (self) self->transform().SetLocalScale(v);
    };
    auto setAlpha = [self](float v) {
        if (self && self->alphaGroup_) self->alphaGroup_->alpha = v;
    };
    // An instant call jumps to the end values. An animated one takes the start values now, so a
    // part with a start delay does not sit in the wrong pose while it waits.
    const int at = instant ? 1 : 0;
    if (anim.move.enabled) setPosition(e.position[at]);
    if (anim.rotate.enabled) setRotation(e.rotation[at]);
    if (anim.scale.enabled) setScale(e.scale[at]);
    if (anim.fade.enabled) setAlpha(e.alpha[at]);
    if (instant) return;
    seq = Tween::NewSequence();
    // Parts share one timeline and may overlap: delays of 0 and 0.2 with durations of 0.3 end at
    // 0.3 and 0.5.
    if (anim.move.enabled)
        seq.Insert(anim.move.startDelay, PartTween<Vector3>(anim.move, e.position[0], e.position[1], setPosition));
    if (anim.rotate.enabled)
        seq.Insert(anim.rotate.startDelay, PartTween<Vector3>(anim.rotate, e.rotation[0], e.rotation[1], setRotation));
    if (anim.scale.enabled)
        seq.Insert(anim.scale.startDelay, PartTween<Vector3>(anim.scale, e.scale[0], e.scale[1], setScale));
    if (anim.fade.enabled)
        seq.Insert(anim.fade.startDelay, PartTween<float>(anim.fade, e.alpha[0], e.alpha[1], setAlpha));
    seq.SetUpdate(true).SetLink(LifeToken());
}

bool UIElement::Show(bool instantAction) {
    Setup();
    // An interrupted hide already counts as hidden, so the isVisible test below lets this show go
    // ahead. It starts from the in-animation's values, not from where the hide stopped.
    if (hideSeq_.IsActive()) {
        hideSeq_.Kill();
        isVisible = false;
    }
    if (!inAnimations.IsEnabled()) {
        Log::Warning("[UI] [" + gameObject()->name() +
                     "] You are trying to SHOW the  UIElement, but you didn't enable any IN animations. To fix this "
                     "warning you should enable at least one IN animation.");
        return false;
    }
    // Already visible counts as success, but nothing is replayed and no event is scheduled.
    if (isVisible) return true;
    Ref<UIElement> self(this);
    // The start and finish events run on their own timers, set from the times read in Setup, not
    // on the sequence.
    Tween::DelayedCall(
        waitDelay_,
        [self] {
            if (self) self->OnInAnimationsStart.Invoke();
        },
        true)
        .SetLink(LifeToken());
    Tween::DelayedCall(
        waitDuration_,
        [self] {
            if (self) self->OnInAnimationsFinish.Invoke();
        },
        true)
        .SetLink(LifeToken());
    hideSeq_.Kill();
    // An earlier hide may have deactivated the object in FinishHide.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    SetCanvasOn(true);
    PlayParts(inAnimations, true, instantAction, showSeq_);
    isVisible = true;
    if (executeLayoutFix) LayoutGroup::RebuildBelow(rectTransform());
    // Reached only when a show really starts, so a panel does not ask for a background on a
    // repeated call.
    OnShowStarted(instantAction);
    return true;
}

bool UIElement::Hide(bool instantAction, bool shouldDisable) {
    Setup();
    // An interrupted show already counts as visible, so the hide can go ahead from the rest pose.
    if (showSeq_.IsActive()) {
        showSeq_.Kill();
        isVisible = true;
    }
    if (!outAnimations.IsEnabled()) {
        Log::Warning("[UI] [" + gameObject()->name() +
                     "] You are trying to HIDE the UIElement, but you didn't enable any OUT animations. To fix this "
                     "warning you should enable at least one OUT animation.");
        return false;
    }
    if (!isVisible) return false;
    Ref<UIElement> self(this);
    if (instantAction) {
        // Both events fire before the final pose is applied and the canvas goes off.
        OnOutAnimationsStart.Invoke();
        OnOutAnimationsFinish.Invoke();
    } else {
        // The out events keep the in-animation's timings.
        Tween::DelayedCall(
            waitDelay_,
            [self] {
                if (self) self->OnOutAnimationsStart.Invoke();
            },
            true)
            .SetLink(LifeToken());
        Tween::DelayedCall(
            waitDuration_,
            [self] {
                if (self) self->OnOutAnimationsFinish.Invoke();
            },
            true)
            .SetLink(LifeToken());
    }
    showSeq_.Kill();
    isVisible = false;
    PlayParts(outAnimations, false, instantAction, hideSeq_);
    if (instantAction) {
        // An instant hide has no sequence to wait for, so it finishes here; an animated one keeps
        // its canvas on until the sequence completes.
        FinishHide(shouldDisable);
    } else {
        hideSeq_.OnComplete([self, shouldDisable] {
            if (self) self->FinishHide(shouldDisable);
        });
    }
    OnHideStarted(instantAction);
    // The manager is told when the hide starts, not when it ends, so the next waiting panel can
    // come in while this one is still leaving.
    if (IUiManager* m = Manager()) m->OnElementHidden(this, instantAction);
    return true;
}

void UIElement::FinishHide(bool shouldDisable) {
    SetCanvasOn(false);
    if (shouldDisable) gameObject()->SetActive(false);
}

}  // namespace rh
