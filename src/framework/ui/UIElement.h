#pragma once
// An animated interface element: shown and hidden with its in and out animations, on real time. Showing
// turns its canvas and touch receiver on and plays the in-animation from its parts' values to the rest pose
// (position, rotation and scale taken when it is created, alpha 1); hiding plays the out-animation from the rest
// pose to the parts' values and then turns the canvas and touch receiver off. The element counts as visible
// from the moment a show starts and as hidden from the moment a hide starts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/Anim.h"

namespace rh {

class AlphaGroup;
class Canvas;
class IUiManager;
class RectTransform;
class TouchReceiver;

class UIElement : public Component {
public:
    IUiManager* UIManager = nullptr;
    bool disableWhenHidden = false;
    bool dontDisableCanvasWhenHidden = false;
    bool disableGraphicRaycaster = false;
    bool useCustomStartAnchoredPosition = false;
    Vector3 customStartAnchoredPosition;
    bool executeLayoutFix = false;
    bool isVisible = false;
    bool containsChildUIElements = false;
    Anim inAnimations{AnimationType::In};
    Anim outAnimations{AnimationType::Out};
    UiEvent<> OnInAnimationsStart;
    UiEvent<> OnInAnimationsFinish;
    UiEvent<> OnOutAnimationsStart;
    UiEvent<> OnOutAnimationsFinish;
    std::string inAnimationsPresetCategoryName, inAnimationsPresetName;
    bool loadInAnimationsPresetAtRuntime = false;
    std::string outAnimationsPresetCategoryName, outAnimationsPresetName;
    bool loadOutAnimationsPresetAtRuntime = false;

    // Shows it; false when it cannot be shown (no in-animation part is enabled), with a warning.
    virtual bool Show(bool instantAction);
    // Hides it; false when it cannot be hidden (no out-animation part is enabled), with a warning.
    virtual bool Hide(bool instantAction, bool shouldDisable);
    bool Hide(bool instantAction) { return Hide(instantAction, disableWhenHidden); }

    // The manager found above it when it was created, while that manager exists.
    IUiManager* Manager() const { return managerOwner_ ? UIManager : nullptr; }
    // The element's layout rectangle (made when missing).
    RectTransform* rectTransform();
    Canvas* canvas() const { return canvas_.Get(); }
    AlphaGroup* alphaGroup() const { return alphaGroup_.Get(); }
    float waitDelay() const { return waitDelay_; }
    float waitDuration() const { return waitDuration_; }
    Vector3 startAnchoredPosition() const { return startPosition_; }
    // Moves the rest pose (an element placed anew before it shows, such as a tooltip beside what was pressed).
    void SetStartAnchoredPosition(Vector3 position) { startPosition_ = position; }
    bool IsShowing() const { return showSeq_.IsActive(); }
    bool IsHiding() const { return hideSeq_.IsActive(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Runs when the element starts (panels hide themselves or take their background here).
    virtual void SetupElement() {}
    // A show goes ahead from hidden / a hide goes ahead from visible (panels take and return their background).
    virtual void OnShowStarted(bool instantAction) {}
    virtual void OnHideStarted(bool instantAction) {}
    // The rest pose and the alpha now.
    void PutAtRest();

private:
    void Setup();
    void PlayParts(const Anim& anim, bool in, bool instant, Sequence& seq);
    void SetCanvasOn(bool on);
    void FinishHide(bool shouldDisable);

    Ref<Component> managerOwner_;
    Ref<Canvas> canvas_;
    Ref<TouchReceiver> receiver_;
    Ref<AlphaGroup> alphaGroup_;
    Vector3 startPosition_;
    Vector3 startRotation_;
    Vector3 startScale_{1, 1, 1};
    float startAlpha_ = 1.0f;
    float waitDelay_ = 0.0f;
    float waitDuration_ = 0.0f;
    bool setUp_ = false;
    Sequence showSeq_;
    Sequence hideSeq_;
};

}  // namespace rh
